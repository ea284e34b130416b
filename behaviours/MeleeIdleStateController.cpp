#include "behaviours/MeleeIdleStateController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "behaviours/FoeSeek.h"
#include "behaviours/TargetCandidates.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "units/Character.h"
#include "units/UnitRoster.h"

using platform::Ref;

float MeleeIdleStateController::PathLength(const platform::NavPath& path) {
    return platform::PathLength(path);
}

MeleeIdleStateController::SearchCheck MeleeIdleStateController::searchCheck;

Character* MeleeIdleStateController::ChooseTarget() {
    Character* unit = owner();
    CollectCandidates(*unit);
    Character* chosen = ChooseNearestFirst(*unit);
    if (searchCheck.enabled) {
        ++searchCheck.passes;
        // The measuring of everybody ties to the earlier unit of the roster: back to its order.
        std::sort(candidates_.begin(), candidates_.end(),
                  [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
        if (ChooseByEveryPath(*unit) != chosen)
            ++searchCheck.mismatches;
    }
    return chosen;
}

void MeleeIdleStateController::CollectCandidates(Character& unit) {
    candidates_.clear();
    const platform::Vector3 here = unit.Position();
    std::size_t order = 0;
    for (const Ref<Character>& entry : UnitRoster::Of(world()).InPlay()) {
        Character* candidate = entry.Get();
        if (candidate == nullptr)
            continue;
        // The cheap tests first, in this order, so only real candidates cost a path query.
        if (candidate->IsEnemy() == unit.IsEnemy())
            continue;
        const platform::Vector3 there = candidate->Position();
        if (std::abs(there.y - here.y) > kHeightTolerance)
            continue;
        if (!candidate->IsAlive() || candidate == &unit)
            continue;
        if (!target_candidates::IsInPlayState(candidate->CurrentState()))
            continue;
        if (IsLeftOut(*candidate))
            continue;
        candidates_.push_back({candidate, there, order++, 0});
    }
}

Character* MeleeIdleStateController::ChooseByEveryPath(Character& unit) {
    platform::NavigationAgent* agent = unit.Agent.Get();
    const float detectRange = unit.DetectRange();
    Character* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Candidate& c : candidates_) {
        float walking = std::numeric_limits<float>::infinity();
        if (agent != nullptr && agent->CalculatePath(c.there, path_) == platform::NavPathStatus::Complete)
            walking = PathLength(path_);
        // Strictly nearer only: at equal distance the earlier unit of the roster keeps the place.
        // An unreachable candidate (infinite distance) can never win, whatever the detect range.
        if (walking <= detectRange && walking < bestDistance) {
            best = c.unit;
            bestDistance = walking;
        }
    }
    return best;
}

Character* MeleeIdleStateController::ChooseNearestFirst(Character& unit) {
    platform::NavigationAgent* agent = unit.Agent.Get();
    if (agent == nullptr || candidates_.empty())
        return nullptr;
    // Without a mesh near the unit no path is complete, so nobody qualifies.
    const std::optional<platform::NavPathStart> start = agent->PathStart();
    if (!start)
        return nullptr;
    // A complete path runs from start->point to an end within `reach` across of the candidate,
    // and its length (3D, corner to corner) is at least the distance across between its ends:
    // so never shorter than this bound, whatever the heights of the mesh and the units.
    const float reach = agent->CompletePathEndReach() + kBoundSlack;
    for (Candidate& c : candidates_) {
        const float across = std::hypot(c.there.x - start->point.x, c.there.z - start->point.z);
        // A point that is not finite bounds nothing (and would spoil the ordering).
        c.bound = std::isfinite(across) ? std::max(0.0f, across - reach) : 0.0f;
    }
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        return a.bound < b.bound || (a.bound == b.bound && a.order < b.order);
    });

    const float detectRange = unit.DetectRange();
    Character* best = nullptr;
    std::size_t bestOrder = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Candidate& c : candidates_) {
        // Nobody further on can be within range or beat the best; at a bound equal to the best
        // distance an earlier unit of the roster could still tie and win.
        if (c.bound > detectRange || c.bound > bestDistance)
            break;
        if (agent->CalculatePath(*start, c.there, path_) != platform::NavPathStatus::Complete)
            continue;
        const float walking = PathLength(path_);
        if (walking <= detectRange &&
            (walking < bestDistance || (walking == bestDistance && c.order < bestOrder))) {
            best = c.unit;
            bestOrder = c.order;
            bestDistance = walking;
        }
    }
    return best;
}

platform::Routine MeleeIdleStateController::LookingForTarget() {
    return SearchUntilFound(kSearchInterval);
}

std::optional<platform::Vector3> MeleeIdleStateController::PlaceToFindAFoe() {
    return foe_seek::PlaceToFindAFoe(*owner(), *this);
}
