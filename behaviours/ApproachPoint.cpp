#include "behaviours/ApproachPoint.h"

#include <algorithm>

#include "behaviours/RangeIdleStateController.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/components/NavigationSystem.h"
#include "units/Character.h"
#include "units/UnitControllers.h"

using platform::Vector3;

namespace approach {

bool Shoots(const Character& unit) {
    return AttackKindOf(unit) == AttackKind::Ranged;
}

Vector3 LaunchPointAt(const Vector3& feet, const Vector3& launchOffset, const Vector3& aim) {
    Vector3 facing = aim - feet;
    facing.y = 0;
    // Straight above or below its aim the unit keeps no heading: take the offset as it is.
    if (!(platform::math::Length(facing) > 1e-4f))
        return feet + launchOffset;
    return feet + platform::math::Rotate(platform::math::LookRotation(facing), launchOffset);
}

std::optional<Vector3> FindApproachPoint(const Character& unit, const IAttackable& target) {
    const float reach = unit.attackRange - kRangeSlack;
    if (!(reach > 0))
        return std::nullopt;
    const Vector3 from = unit.Position();
    const Vector3 there = target.transform().position();
    const bool needsSight = Shoots(unit);
    const platform::Transform* hit = target.HitTarget();
    const Vector3 aim = hit != nullptr ? hit->position() : there;
    // Where the launch point stands from the unit's feet, in the unit's own frame: an archer's
    // bow is held in front of it, and it turns to face its target before it shoots.
    const platform::Transform* launch = unit.BulletLaunchPoint.Get();
    const Vector3 launchOffset =
        launch != nullptr
            ? platform::math::Rotate(glm::inverse(unit.transform().rotation()), launch->position() - from)
            : Vector3(0);

    // Finer for short reaches, so a melee unit still finds the few points within its range.
    const float spacing = std::clamp(reach / 8, 0.2f, 0.5f);
    const auto& nav = platform::NavigationSystem::Of(unit.world()).navWorld();
    for (const auto& sample : nav.ReachableSamples(from, there, reach, spacing)) {
        if (platform::math::Distance(sample.point, there) > reach)
            continue;
        if (needsSight &&
            !RangeIdleStateController::IsSightClear(LaunchPointAt(sample.point, launchOffset, aim), aim))
            continue;
        return sample.point;
    }
    return std::nullopt;
}

}  // namespace approach
