#pragma once
// The rules every level keeps (docs/levels.md, "What a level must hold"), checked from the files
// alone (no World is made): every unit is on screen from the view its step starts with (Main's
// camera, moved down the field to the step and set to its height, as the step view frames it),
// at least `clearance` clear of every obstacle box and not inside one (a unit on a plateau's or a
// shelf's top stands well within it), inside its step's area (its z between its step's front and
// the next step's, its x on the field), and every range it has (any component field named
// "...Range") and its damage positive and finite. Each problem names the level scene's unit and
// where the value at fault was written (the level scene, or the template that gave it).
//
// One set of rules for both users: `skyhand validate` checks every level of a catalogue with
// them, and the level editor checks the level being edited on the scene text a save would write,
// so both say the same words about the same unit.

#include <memory>
#include <string>
#include <vector>

#include "platform/json/JsonDocument.h"
#include "platform/math/Math.h"
#include "platform/scenes/AssetRoot.h"

namespace tools {

struct LevelLayoutRules {
    float clearance = 0.6f;       // from a unit's centre to an obstacle box's side
    float screenSpare = 0.5f;     // world units either side of a unit's body that must show too
    float fieldHalfWidth = 8.0f;  // the ground runs from -8 to 8 across
    float screenWidth = 1080, screenHeight = 1920;
};

// One rule a unit breaks.
struct LevelProblem {
    std::string unitId;  // the unit's "id" in the level scene ("herosword_1"); empty if it has none
    std::string file;    // where the value at fault was written
    platform::json::Position at;
    std::string field;    // "Hero Sword 1.position", "No Reach: override.Character.attackRange"
    std::string subject;  // the field within the unit: "position", "override.Character.attackRange"
    std::string problem;  // "is 0.30 from obstacle 'Rock' (keep 0.60 clear)"

    // "file:line:column: field: problem", as `skyhand validate` prints it.
    std::string Line() const;
    // The problem as said of the unit itself: "is 0.30 from ...", "override.Character.attackRange:
    // must be ...".
    std::string AboutTheUnit() const;
};

// Keeps the files it read (templates, locations, the Main scene's camera) for the next level.
class LevelLayoutChecker {
public:
    explicit LevelLayoutChecker(const platform::AssetRoot& root, LevelLayoutRules rules = {});
    ~LevelLayoutChecker();

    // One level: its catalogue entry (its "Scene", "Location" and "stepData") and its scene
    // (as read from disk, or the text a save would write). Throws AssetError when the entry's
    // location or a unit's template cannot be read.
    std::vector<LevelProblem> Check(const platform::json::Value& entry,
                                    const platform::json::Document& scene);

    // Whether a unit whose feet stand at `feet` shows wholly (with screenSpare either side) in
    // the view a step starts with (the step's front z and its camera height). Everything shows
    // when the game has no Main scene to take the view from.
    bool Shown(float stepZ, float cameraHeight, const platform::Vector3& feet) const;

    const LevelLayoutRules& rules() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Every problem of every level of the catalogue `levelsAsset` (a LevelsSettings asset file), one
// "file:line:column: field: problem" line each.
std::vector<std::string> CheckLevelLayouts(const platform::AssetRoot& root,
                                           const platform::AssetFile& levelsAsset,
                                           const LevelLayoutRules& rules = {});

}  // namespace tools
