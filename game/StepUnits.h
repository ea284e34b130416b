#pragma once
// Which units a step of the level puts in play, and waking them: one way for the level start and
// for the arrival after each march.

#include <vector>

#include "platform/core/Object.h"

namespace platform {
class World;
}
class Character;
struct LevelData;

namespace step_units {

using UnitList = std::vector<platform::Ref<Character>>;

// Alive, on the player's side and not a waiting hostage: the heroes that march.
bool IsLivingHero(const Character& unit);

// The units of step `step` of `level`, in scene query order: every unit standing between the
// step's front and the next step's front (heroes, enemies and hostages alike, by depth alone).
// After a march (`afterMarch`) also every living hero wherever it stands and any hero the hand
// carries: those are the player's, and a carried one is put down wherever the player drops it.
UnitList Choose(platform::World& world, const LevelData& level, int step, bool afterMarch);

// Wakes every unit of the list; Init runs once per unit, so the heroes already awake stay as they
// are. Works on its own copy: waking a unit must not pull the list from under the loop.
void Wake(UnitList units);

}  // namespace step_units
