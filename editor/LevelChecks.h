#pragma once
// The rules a level's units must keep, checked on the level being edited: each unit stands in the
// view the player has of its step at phone size (its feet a quarter unit inside the edge: the
// plateau archers' place [5.5, 2.5, -12] is 0.25 inside), clear of every
// obstacle (0.6 across: a unit put against a rock ends up on its top, out of the fight), on
// ground, inside the depth range of its step, and with every range it is given positive.

#include <string>
#include <vector>

namespace editor {

class LevelEditor;

struct UnitFault {
    std::string id;
    std::string message;
};

inline constexpr float kScreenMargin = 0.25f;
inline constexpr float kObstacleClearance = 0.6f;

// Every fault of every unit, units in the level's order.
std::vector<UnitFault> CheckUnits(LevelEditor& level);

}  // namespace editor
