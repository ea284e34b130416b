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
    // Published before any scene loads, so every scene's components see the level being played.
    currentLevel_ = choice.level;
    currentLevelData_ = *choice.entry;
    co_await LoadLevelScenes(*choice.entry);
}

// The three scenes of a level, loaded additively and together; then the location scene is made
// the active one.
platform::Task LevelBuilder::LoadLevelScenes(LevelData level) {
    platform::SceneLoader& loader = platform::SceneLoader::Current();
    std::vector<platform::Task> loads;
    loads.push_back(loader.LoadAdditive("Main"));
    loads.push_back(loader.LoadAdditive(level.Location.path));
    loads.push_back(loader.LoadAdditive(level.Scene.path));
    co_await platform::WhenAll(std::move(loads));

    const std::string locationName = GetLevelName(level.Location.path);
    platform::World& world = platform::World::Current();
    platform::Scene* location = world.FindScene(locationName);
    if (location == nullptr)
        throw std::runtime_error("no open scene named '" + locationName + "' after loading location '" +
                                 level.Location.path + "'");
    world.SetActiveScene(*location);
}
