#include "behaviours/ApproachPoint.h"

#include <algorithm>

#include "behaviours/RangeAttackStateController.h"
#include "behaviours/RangeIdleStateController.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/components/NavigationSystem.h"
#include "units/Character.h"

using platform::Vector3;

namespace approach {

bool Shoots(const Character& unit) {
    return dynamic_cast<const RangeAttackStateController*>(unit.attackState.Get()) != nullptr;
}

std::optional<Vector3> FindApproachPoint(const Character& unit, const IAttackable& target) {
    const float reach = unit.attackRange - kRangeSlack;
    if (!(reach > 0))
        return std::nullopt;
    const Vector3 from = unit.Position();
    const Vector3 there = target.transform().position();
    const bool needsSight = Shoots(unit);
    // The launch point as it would stand at another place: the same height above the feet.
    const platform::Transform* launch = unit.BulletLaunchPoint.Get();
    const float launchHeight = launch != nullptr ? launch->position().y - from.y : 0;
    const platform::Transform* hit = target.HitTarget();
    const Vector3 aim = hit != nullptr ? hit->position() : there;

    // Finer for short reaches, so a melee unit still finds the few points within its range.
    const float spacing = std::clamp(reach / 8, 0.2f, 0.5f);
    const auto& nav = platform::NavigationSystem::Of(unit.world()).navWorld();
    for (const auto& sample : nav.ReachableSamples(from, there, reach, spacing)) {
        if (platform::math::Distance(sample.point, there) > reach)
            continue;
        if (needsSight &&
            !RangeIdleStateController::IsSightClear(sample.point + Vector3(0, launchHeight, 0), aim))
            continue;
        return sample.point;
    }
    return std::nullopt;
}

}  // namespace approach
