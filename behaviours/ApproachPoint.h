#pragma once
// Where a unit goes to attack a target that no complete path reaches (an archer on a plateau, a
// hero put on a rock): the nearest point it can walk to from which the target is within its
// attack range, measured as the attack measures it (straight 3D distance between the two
// positions), and, for a unit that shoots, in sight from its launch point. Below a plateau that
// is its foot, or a step back from it where the edge would hide an archer standing on top. The
// same search finds a unit put down among others a place of its own round a target it can walk
// to when they stand between it and the target.

#include <optional>

#include "platform/math/Math.h"

class Character;
class IAttackable;

namespace approach {

// The point must lie this much inside the attack range, so the unit is in range once it stands
// there, wherever within its stopping distance it comes to a stop.
inline constexpr float kRangeSlack = 0.3f;

// Whether the point is for the unit alone, or must be a place of its own among the other units.
enum class Among { Nobody, Others };

// The nearest such point, or none when there is none (the target stands out of reach of every
// point the unit can walk to, or hidden from all of them). Among others, the point is also one
// that no other living unit (the target included) stands on, so several units sent at one target
// each get a place of their own (none when every place is taken); and when others stand in the
// straight way to every free place, the point returned is a step beside the first of them, to go
// round it, and the next look finds the place. With `withoutJumping`, only points the unit reaches
// without jumping down from where it stands.
std::optional<platform::Vector3> FindApproachPoint(const Character& unit, const IAttackable& target,
                                                   Among among = Among::Nobody, bool withoutJumping = false);

// Where a launch point `launchOffset` from the feet (in the unit's own frame: x right, y up, z
// ahead) stands when the unit stands at `feet` facing `aim` across, as it does when it shoots.
platform::Vector3 LaunchPointAt(const platform::Vector3& feet, const platform::Vector3& launchOffset,
                                const platform::Vector3& aim);

// Whether the unit shoots, and so needs to see its target to attack it.
bool Shoots(const Character& unit);

// Whether the unit standing at `feet`, turned to `target` as it turns to shoot, sees the target's
// hit point from where it holds its bow (nothing of the ground, a rock or a top in between).
bool SeesFrom(const Character& unit, const IAttackable& target, const platform::Vector3& feet);

}  // namespace approach
