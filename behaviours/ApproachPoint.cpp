#include "behaviours/ApproachPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "behaviours/RangeIdleStateController.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "platform/navigation/components/NavigationSystem.h"
#include "units/Character.h"
#include "units/UnitControllers.h"
#include "units/UnitRoster.h"

using platform::Vector3;

namespace approach {

bool Shoots(const Character& unit) {
    return AttackKindOf(unit) == AttackKind::Ranged;
}

namespace {

float RadiusOf(const Character& unit) {
    const platform::NavigationAgent* agent = unit.Agent.Get();
    return agent != nullptr ? agent->radius : 0;
}

// Where another living unit stands (the target included) and how near the unit's centre may come
// to it: the two radii touch at `contact`.
struct Taken {
    Vector3 at;
    float contact;
};

// A place is taken when another unit stands on it or within this much of touching it: a unit
// sent there would only push against the others.
constexpr float kRoomAround = 0.25f;
// How far past another unit's contact the way round it passes (outside its room, so the point
// beside it counts as free).
constexpr float kPassBy = kRoomAround + 0.05f;
// A walk that passes this little inside another unit's contact only grazes it.
constexpr float kGraze = 0.1f;

std::vector<Taken> TakenPlaces(const Character& unit) {
    std::vector<Taken> taken;
    const float own = RadiusOf(unit);
    for (const platform::Ref<Character>& ref : UnitRoster::Of(unit.world()).InPlay()) {
        const Character* other = ref.Get();
        if (other == nullptr || other == &unit || !other->IsAlive())
            continue;
        taken.push_back({other->Position(), own + RadiusOf(*other)});
    }
    return taken;
}

float Across(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool SameLevel(const Vector3& a, const Vector3& b) {
    return std::abs(a.y - b.y) < 1;
}

bool IsFree(const Vector3& point, const std::vector<Taken>& taken) {
    return std::none_of(taken.begin(), taken.end(), [&](const Taken& place) {
        return SameLevel(point, place.at) && Across(point, place.at) < place.contact + kRoomAround;
    });
}

// How far across the walk from `from` to `to` passes by `at`: the distance from the segment.
float PassesAt(const Vector3& from, const Vector3& to, const Vector3& at) {
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float length2 = dx * dx + dz * dz;
    float t = length2 > 0 ? ((at.x - from.x) * dx + (at.z - from.z) * dz) / length2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(from.x + dx * t - at.x, from.z + dz * t - at.z);
}

// The first unit the straight walk from `from` to `to` would push against, or none. One the walk
// only grazes (the crowd steers round it) or leaves behind (the unit stands against it and walks
// away) is not in the way, nor is `besides`.
const Taken* InTheWay(const Vector3& from, const Vector3& to, const std::vector<Taken>& taken,
                      const Taken* besides = nullptr) {
    const Taken* first = nullptr;
    float firstAt = std::numeric_limits<float>::infinity();
    for (const Taken& place : taken) {
        if (&place == besides || !SameLevel(place.at, from) ||
            PassesAt(from, to, place.at) >= place.contact - kGraze)
            continue;
        const bool awayFrom =
            (to.x - from.x) * (place.at.x - from.x) + (to.z - from.z) * (place.at.z - from.z) <= 0;
        if (awayFrom)
            continue;
        const float at = Across(from, place.at);
        if (at < firstAt) {
            firstAt = at;
            first = &place;
        }
    }
    return first;
}

// A point beside the first unit in the way from `from` to `to`, from which the walk goes on past
// it: the crowd only steers round others close by, and a unit walking straight at the back of
// one that stands pushes against it for ever.
std::optional<Vector3> WayRound(const platform::NavWorld& nav, const Vector3& from, const Vector3& to,
                                const std::vector<Taken>& taken) {
    const Taken* blocker = InTheWay(from, to, taken);
    if (blocker == nullptr)
        return std::nullopt;
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float length = std::hypot(dx, dz);
    if (!(length > 0))
        return std::nullopt;
    const Vector3 side(-dz / length, 0, dx / length);
    std::optional<Vector3> best;
    float bestWalk = std::numeric_limits<float>::infinity();
    for (const float sign : {1.0f, -1.0f}) {
        const Vector3 beside = blocker->at + side * (sign * (blocker->contact + kPassBy));
        const std::optional<Vector3> onMesh = nav.NearestPoint(beside, {0.3f, 1, 0.3f});
        if (!onMesh || !IsFree(*onMesh, taken) || InTheWay(from, *onMesh, taken, blocker) != nullptr)
            continue;
        const float walk = Across(from, *onMesh) + Across(*onMesh, to);
        if (walk < bestWalk) {
            bestWalk = walk;
            best = onMesh;
        }
    }
    return best;
}

// The point of the target the unit shoots at.
Vector3 AimPointOf(const IAttackable& target) {
    const platform::Transform* hit = target.HitTarget();
    return hit != nullptr ? hit->position() : target.transform().position();
}

// Where the launch point stands from the unit's feet, in the unit's own frame: an archer's bow is
// held in front of it, and it turns to face its target before it shoots.
Vector3 LaunchOffsetOf(const Character& unit) {
    const platform::Transform* launch = unit.BulletLaunchPoint.Get();
    if (launch == nullptr)
        return Vector3(0);
    return platform::math::Rotate(glm::inverse(unit.transform().rotation()),
                                  launch->position() - unit.Position());
}

}  // namespace

bool SeesFrom(const Character& unit, const IAttackable& target, const Vector3& feet) {
    const Vector3 aim = AimPointOf(target);
    return RangeIdleStateController::IsSightClear(LaunchPointAt(feet, LaunchOffsetOf(unit), aim), aim);
}

Vector3 LaunchPointAt(const Vector3& feet, const Vector3& launchOffset, const Vector3& aim) {
    Vector3 facing = aim - feet;
    facing.y = 0;
    // Straight above or below its aim the unit keeps no heading: take the offset as it is.
    if (!(platform::math::Length(facing) > 1e-4f))
        return feet + launchOffset;
    return feet + platform::math::Rotate(platform::math::LookRotation(facing), launchOffset);
}

std::optional<Vector3> FindApproachPoint(const Character& unit, const IAttackable& target, Among among,
                                         bool withoutJumping) {
    const float reach = unit.attackRange - kRangeSlack;
    if (!(reach > 0))
        return std::nullopt;
    const Vector3 from = unit.Position();
    const Vector3 there = target.transform().position();
    const bool needsSight = Shoots(unit);
    const Vector3 aim = AimPointOf(target);
    const Vector3 launchOffset = LaunchOffsetOf(unit);

    // Finer for short reaches, so a melee unit still finds the few points within its range.
    const float spacing = std::clamp(reach / 8, 0.2f, 0.5f);
    const auto& nav = platform::NavigationSystem::Of(unit.world()).navWorld();
    const std::vector<Taken> taken = among == Among::Others ? TakenPlaces(unit) : std::vector<Taken>{};
    std::optional<Vector3> behindOthers;
    for (const auto& sample : nav.ReachableSamples(from, there, reach, spacing, 4, !withoutJumping)) {
        if (platform::math::Distance(sample.point, there) > reach)
            continue;
        if (!IsFree(sample.point, taken))
            continue;
        if (needsSight &&
            !RangeIdleStateController::IsSightClear(LaunchPointAt(sample.point, launchOffset, aim), aim))
            continue;
        if (InTheWay(from, sample.point, taken) == nullptr)
            return sample.point;
        if (!behindOthers)
            behindOthers = sample.point;
    }
    // Every free place lies behind others: first round the one in the way.
    if (behindOthers) {
        if (const std::optional<Vector3> round = WayRound(nav, from, *behindOthers, taken))
            return round;
    }
    return behindOthers;
}

}  // namespace approach
