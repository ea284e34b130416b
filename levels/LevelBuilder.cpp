#include "levels/LevelBuilder.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "levels/DebugSettings.h"
#include "levels/GameSettings.h"
#include "levels/LevelNumbering.h"
#include "levels/PlayerData.h"
#include "platform/application/Application.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/scenes/SceneLoader.h"

const LevelsSettings& LevelBuilder::Catalogue() {
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        throw std::runtime_error("no GameSettings asset among the built-in resources");
    const LevelsSettings* levels = settings->LevelsSettings.Get();
    if (levels == nullptr)
        throw std::runtime_error("GameSettings.LevelsSettings is not set");
    if (levels->Count() == 0)
        throw std::runtime_error("the level catalogue '" + settings->LevelsSettings.path +
                                 "' is empty: LevelsSettings.Levels needs at least one level");
    return *levels;
}

int LevelBuilder::GetNormalizedLevel(int currentLevel) {
    return NormalizedLevel(currentLevel, Catalogue().Count());
}

int LevelBuilder::GetLoop(int currentLevel) {
    return LevelLoop(currentLevel, Catalogue().Count());
}

std::string LevelBuilder::GetLevelName(std::string_view path) {
    try {
        return LevelNameFromScenePath(path);
    } catch (const std::exception& e) {
        platform::Log::Warning(e.what());
        return std::string(path);
    }
}

std::string LevelBuilder::GetLevelName(int currentLevel) {
    const LevelsSettings& catalogue = Catalogue();
    return GetLevelName(catalogue[NormalizedLevel(currentLevel, catalogue.Count())].Scene.path);
}

void LevelBuilder::OnCreate() {
    // Dropped on purpose: the task runs on by itself, and an error leaving it goes to the task
    // error handler. It holds nothing of this component, which the loads may outlive or not.
    LoadLevel();
}

platform::Task LevelBuilder::LoadLevel() {
    // The debug override is looked up only in a development run; a shipped run never reads it.
    const bool isEditor = platform::Application::isEditor();
    const LevelChoice choice =
        ChooseLevelToPlay(Catalogue(), isEditor ? DebugSettings::Instance() : nullptr, isEditor,
                          [] { return PlayerData::Instance().CurrentLevel(); });
    if (choice.entry->stepData.empty()) {
        // Nothing to fight in: refused before anything loads, reports or changes the progress.
        const LevelsSettings& catalogue = Catalogue();
        const std::size_t index = static_cast<std::size_t>(choice.entry - catalogue.Levels.data());
        currentLevel_ = choice.level;
        currentLevelData_.reset();
        throw LevelLoadError("level " + std::to_string(choice.level) + " cannot be loaded: " +
                             GameSettings::Instance()->LevelsSettings.path + ": LevelsSettings.Levels[" +
                             std::to_string(index) + "].stepData: a level needs at least one step");
    }
    // Published before any scene loads, so every scene's components see the level being played.
    currentLevel_ = choice.level;
    currentLevelData_ = *choice.entry;
    std::string failure;
    try {
        co_await LoadLevelScenes(*choice.entry);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        // A level that is not whole is never played: with no level data a game root that did
        // arrive stays idle, so nothing is reported and the progress stays as it was.
        currentLevelData_.reset();
        throw LevelLoadError("level " + std::to_string(choice.level) + " cannot be loaded: " + failure);
    }
}

// The three scenes of a level, loaded additively and together; then the location scene is made
// the active one.
platform::Task LevelBuilder::LoadLevelScenes(LevelData level) {
    platform::SceneLoader& loader = platform::SceneLoader::Current();
    // One call: all three are checked before any is made, so a bad file loads none of them.
    std::vector<std::string> scenes;
    scenes.push_back("Main");
    scenes.push_back(level.Location.path);
    scenes.push_back(level.Scene.path);
    platform::Task loads = loader.LoadAdditive(std::move(scenes));
    co_await loads;

    const std::string locationName = GetLevelName(level.Location.path);
    platform::World& world = platform::World::Current();
    platform::Scene* location = world.FindScene(locationName);
    if (location == nullptr)
        throw std::runtime_error("no open scene named '" + locationName + "' after loading location '" +
                                 level.Location.path + "'");
    world.SetActiveScene(*location);
}
