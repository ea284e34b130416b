#pragma once
// What the lab counts as alive and dead. A unit in the hand (Flying) reads as not alive, so it
// can be neither hit nor targeted; it is not dead for all that.

#include <utility>
#include <vector>

#include "units/Character.h"

namespace lab {

inline bool IsDead(const Character& unit) {
    return unit.CurrentState() == UnitState::Death ||
           (!unit.IsAlive() && unit.CurrentState() != UnitState::Flying);
}

inline bool IsLiving(const Character& unit) {
    return !IsDead(unit);
}

// Heroes (woken, not hostages) and enemies alive anywhere in the level.
inline std::pair<int, int> Census(const std::vector<Character*>& units) {
    int heroes = 0, enemies = 0;
    for (const Character* unit : units) {
        if (!IsLiving(*unit))
            continue;
        if (unit->IsEnemy())
            ++enemies;
        else if (unit->CurrentState() != UnitState::Hostage && unit->CurrentState() != UnitState::Default)
            ++heroes;
    }
    return {heroes, enemies};
}

}  // namespace lab
