#pragma once
// The component of the "Loading" scene that starts every level. When it is created it picks the
// level to play from the stored progress (or the debug override in a development run), publishes
// it in CurrentLevel() and CurrentLevelData(), and loads "Main", the level's location scene and
// the level's own scene on top of its scene, all three together; the location becomes the
// active scene. Restarting a level is loading "Loading" alone again.
//
// Failures (an empty catalogue, a missing or broken scene, template or material) end the loading
// task with an error for the task error handler. A level whose scenes fail to load loads none of
// them and takes back CurrentLevelData(), so no game root plays half a level.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "levels/LevelData.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

class LevelsSettings;

// A level whose scenes could not be loaded; the text names the level and the file, line and field.
class LevelLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelBuilder final : public platform::Component {
    SKYHAND_COMPONENT(LevelBuilder)

public:
    // The level number being played (1-based, not wrapped to the catalogue); 0 before the first
    // load. Kept across scene loads for the whole run.
    static int CurrentLevel() { return currentLevel_; }
    // The catalogue entry being played; nullptr before the first load.
    static const LevelData* CurrentLevelData() { return currentLevelData_ ? &*currentLevelData_ : nullptr; }

    // The mappings of LevelNumbering.h applied to the catalogue of GameSettings.
    static int GetNormalizedLevel(int currentLevel);
    static int GetLoop(int currentLevel);
    // The scene name of a scene path. Never fails: a path that names no scene is logged as a
    // warning with the reason and returned unchanged.
    static std::string GetLevelName(std::string_view path);
    // The name of the level scene that a level number plays: the level name reported to analytics.
    static std::string GetLevelName(int currentLevel);

    // The catalogue of GameSettings; an error naming what is missing or empty.
    static const LevelsSettings& Catalogue();

    void OnCreate() override;

private:
    static platform::Task LoadLevel();
    static platform::Task LoadLevelScenes(LevelData level);

    static inline int currentLevel_ = 0;
    static inline std::optional<LevelData> currentLevelData_;
};
