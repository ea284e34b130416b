#include "behaviours/MeleeIdleStateController.h"

#include <cmath>
#include <limits>

#include "behaviours/TargetCandidates.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "units/Character.h"
#include "units/UnitRoster.h"

using platform::Ref;

float MeleeIdleStateController::PathLength(const platform::NavPath& path) {
    return platform::PathLength(path);
}

Character* MeleeIdleStateController::ChooseTarget() {
    Character* unit = owner();
    platform::NavigationAgent* agent = unit->Agent.Get();
    const platform::Vector3 here = unit->Position();
    const float detectRange = unit->DetectRange();

    Character* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<Character>& entry : UnitRoster::Of(world()).InPlay()) {
        Character* candidate = entry.Get();
        if (candidate == nullptr)
            continue;
        // The cheap tests first, in this order, so only real candidates cost a path query.
        if (candidate->IsEnemy() == unit->IsEnemy())
            continue;
        const platform::Vector3 there = candidate->Position();
        if (std::abs(there.y - here.y) > kHeightTolerance)
            continue;
        if (!candidate->IsAlive() || candidate == unit)
            continue;
        if (!target_candidates::IsInPlayState(candidate->CurrentState()))
            continue;
        if (IsLeftOut(*candidate))
            continue;

        float walking = std::numeric_limits<float>::infinity();
        if (agent != nullptr && agent->CalculatePath(there, path_) == platform::NavPathStatus::Complete)
            walking = PathLength(path_);
        // Strictly nearer only: at equal distance the earlier unit of the roster keeps the place.
        // An unreachable candidate (infinite distance) can never win, whatever the detect range.
        if (walking <= detectRange && walking < bestDistance) {
            best = candidate;
            bestDistance = walking;
        }
    }
    return best;
}

platform::Routine MeleeIdleStateController::LookingForTarget() {
    return SearchUntilFound(kSearchInterval);
}
