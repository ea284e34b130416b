/*
 * Chooses a shooting unit's target in one walk over the roster, carrying the nearest visible enemy
 * so far. Plain state and distance tests come first and the physics ray last, so a ray is cast
 * only for a candidate that would become the new best. A pass keeps nothing between calls; the
 * search routine and the sight test both work from the owner's present position.
 */
#include "behaviours/RangeIdleStateController.h"

#include <limits>

#include "behaviours/FoeSeek.h"
#include "behaviours/TargetCandidates.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/PhysicsWorld.h"
#include "units/Character.h"
#include "units/UnitRoster.h"

using platform::Ref;
using platform::Vector3;

namespace {

// Falls back to the unit's position just as RangeAttackStateController does when it places the
// bullet; keep the two alike, or sight is tested from somewhere the shot does not start.
Vector3 LaunchPointOf(const Character& unit) {
    const platform::Transform* launch = unit.BulletLaunchPoint.Get();
    return launch != nullptr ? launch->position() : unit.Position();
}

Vector3 AimPointOf(const Character& unit) {
    const platform::Transform* aim = unit.HitTarget();
    return aim != nullptr ? aim->position() : unit.Position();
}

// Height is dropped: (0, 0, 0) and (3, 5, 4) are 5 apart here, not about 7.07.
float HorizontalDistance(const Vector3& a, const Vector3& b) {
    Vector3 offset = a - b;
    offset.y = 0;
    return platform::math::Length(offset);
}

}  // namespace

bool RangeIdleStateController::CanSee(const Character& candidate) const {
    return IsSightClear(LaunchPointOf(*owner()), AimPointOf(candidate));
}

bool RangeIdleStateController::IsSightClear(const Vector3& origin, const Vector3& aim) {
    const Vector3 offset = aim - origin;
    const float length = platform::math::Length(offset);
    // Guards the division below; written as a negation, it also catches a NaN length.
    if (!(length > 0))
        return true;  // aiming at the launch point itself: nothing can lie in between
    const auto ground = platform::physics::LayerMask::GetMask({kSightBlockingLayer});
    // The ray ends at the aim point, so ground behind the target does not hide it.
    return !platform::Physics::Raycast(origin, offset / length, length, ground);
}

Character* RangeIdleStateController::ChooseTarget() {
    Character* unit = owner();
    const Vector3 here = unit->Position();
    const float detectRange = unit->DetectRange();

    Character* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<Character>& entry : UnitRoster::Of(world()).InPlay()) {
        Character* candidate = entry.Get();
        if (candidate == nullptr)
            continue;
        if (!candidate->IsAlive() || candidate->IsEnemy() == unit->IsEnemy() || candidate == unit)
            continue;
        if (!target_candidates::IsInPlayState(candidate->CurrentState()))
            continue;
        if (IsLeftOut(*candidate))
            continue;
        // The distance is measured before the ray: a candidate out of range or no nearer than the
        // best so far is dropped either way, so skipping its ray changes no choice.
        const float distance = HorizontalDistance(candidate->Position(), here);
        // With range 10 and visible enemies at 8, 6 and 6, the first 6 replaces the 8 and the
        // second is dropped.
        if (!(distance <= detectRange) || !(distance < bestDistance))
            continue;
        if (!CanSee(*candidate))
            continue;
        // Reached only after the sight test, so a hidden enemy at 3 does not shut out a visible
        // one at 7.
        best = candidate;
        bestDistance = distance;
    }
    return best;
}

platform::Routine RangeIdleStateController::DoLookingForTarget() {
    return SearchUntilFound(kSearchInterval);
}

std::optional<platform::Vector3> RangeIdleStateController::PlaceToFindAFoe() {
    return foe_seek::PlaceToFindAFoe(*owner(), *this);
}
