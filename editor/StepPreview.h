#pragma once
// Where each step's heroes start and how they get there, worked out as the game does it: the
// first step's heroes stand where they are placed; when a step is cleared the game puts the
// living heroes at that step's exit point and marches them over the navigation mesh to the next
// step's landing row, in the march formation (game/MarchFormation.h). The preview counts every
// hero of the level and every hostage of the steps before (a freed hostage joins the heroes): the
// most that can march.

#include <vector>

#include "platform/math/Math.h"

namespace platform {
class World;
}

namespace editor {

class LevelEditor;

struct MarchPreview {
    int step = 0;                                       // 0-based; 1 and on (the first has no march)
    platform::Vector3 exit{0};                          // the cleared step's exit point
    std::vector<platform::Vector3> starts;              // where each hero of the step starts
    std::vector<std::vector<platform::Vector3>> paths;  // from the exit to each start, corner by corner
    std::vector<bool> reached;                          // whether each path reaches its start
};

// One preview per step after the first, over `world`'s navigation mesh (the level's location).
std::vector<MarchPreview> PreviewMarches(const LevelEditor& level, platform::World& world);

}  // namespace editor
