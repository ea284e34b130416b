#pragma once
// What the lab counts as alive and dead. A unit in the hand (Flying) reads as not alive, so it
// can be neither hit nor targeted; it is not dead for all that.

#include "units/Character.h"

namespace lab {

inline bool IsDead(const Character& unit) {
    return unit.CurrentState() == UnitState::Death ||
           (!unit.IsAlive() && unit.CurrentState() != UnitState::Flying);
}

inline bool IsLiving(const Character& unit) {
    return !IsDead(unit);
}

}  // namespace lab
