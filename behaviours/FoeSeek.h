#pragma once
// Where a unit goes to find a foe when the whole fight stands still (units/FightStandstill.h):
// a shooter to the approach point of its nearest foe it could shoot from somewhere (in range and
// in sight, so its own search takes the foe there); a unit that strikes close to its nearest foe
// a complete path leads to, or to the approach point of one no path reaches. Foes the unit gave
// up (left out) are passed over.

#include <optional>

#include "platform/math/Math.h"

class BaseIdleStateController;
class Character;

namespace foe_seek {

// How many of the nearest foes are tried before the unit stays where it is.
inline constexpr int kFoesTried = 3;

std::optional<platform::Vector3> PlaceToFindAFoe(Character& unit, BaseIdleStateController& idle);

}  // namespace foe_seek
