#pragma once
// What docs/levels.md says a level must hold, checked from the files alone (no World is made):
// every unit is on screen from the view its step starts with (Main's camera, moved down the field
// to the step and set to its height, as the step view frames it), at least `clearance` clear of
// every obstacle box and
// not inside one (a unit on a plateau's or a shelf's top stands well within it), inside its step's
// area (its z between its step's front and the next step's, its x on the field), and its ranges
// and damage are positive and finite. Each problem is one "file:line:column: field: problem" line,
// naming the level scene's unit (or the template field that gave it its value).
//
// Callable on its own (the level editor runs it on the level being edited).

#include <string>
#include <vector>

#include "platform/scenes/AssetRoot.h"

namespace tools {

struct LevelLayoutRules {
    float clearance = 0.6f;       // from a unit's centre to an obstacle box's side
    float screenSpare = 0.5f;     // world units either side of a unit's body that must show too
    float fieldHalfWidth = 8.0f;  // the ground runs from -8 to 8 across
    float screenWidth = 1080, screenHeight = 1920;
};

// Every problem of every level of the catalogue `levelsAsset` (a LevelsSettings asset file).
std::vector<std::string> CheckLevelLayouts(const platform::AssetRoot& root,
                                           const platform::AssetFile& levelsAsset,
                                           const LevelLayoutRules& rules = {});

}  // namespace tools
