/*
 * Picks a destination for a unit with nothing to fight: it gathers the living foes in play, orders
 * them by distance and returns the first place found for one of the nearest. An empty result means
 * no agent, no foe, or no place for those tried.
 */
#include "behaviours/FoeSeek.h"

#include <algorithm>
#include <vector>

#include "behaviours/ApproachPoint.h"
#include "behaviours/TargetCandidates.h"
#include "platform/navigation/NavPath.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "units/Character.h"
#include "units/UnitControllers.h"
#include "units/UnitRoster.h"

using platform::Vector3;

namespace foe_seek {

std::optional<Vector3> PlaceToFindAFoe(Character& unit, BaseIdleStateController& idle) {
    platform::NavigationAgent* agent = unit.Agent.Get();
    if (agent == nullptr)
        return std::nullopt;
    struct Foe {
        Character* unit;
        float distance;
    };
    std::vector<Foe> foes;
    const Vector3 here = unit.Position();
    for (const platform::Ref<Character>& entry : UnitRoster::Of(unit.world()).InPlay()) {
        Character* other = entry.Get();
        if (other == nullptr || other == &unit || !other->IsAlive() || other->IsEnemy() == unit.IsEnemy())
            continue;
        if (!target_candidates::IsInPlayState(other->CurrentState()) || idle.IsLeftOut(*other))
            continue;
        foes.push_back({other, platform::math::Distance(other->Position(), here)});
    }
    // Stable, so foes at equal distance keep their roster order.
    std::stable_sort(foes.begin(), foes.end(),
                     [](const Foe& a, const Foe& b) { return a.distance < b.distance; });
    // Bounds the costly path and point searches below: with five foes, the two farthest are never
    // tried, even if the nearer three fail.
    if (foes.size() > static_cast<std::size_t>(kFoesTried))
        foes.resize(static_cast<std::size_t>(kFoesTried));

    const bool shoots = approach::Shoots(unit);
    platform::NavPath path;
    for (const Foe& foe : foes) {
        // A shooter skips this test, since a complete path says nothing about range or sight.
        if (!shoots && agent->CalculatePath(foe.unit->Position(), path) == platform::NavPathStatus::Complete)
            return foe.unit->Position();
        if (std::optional<Vector3> point = approach::FindApproachPoint(unit, *foe.unit))
            return point;
    }
    return std::nullopt;
}

}  // namespace foe_seek
