/*
 * Loads a level in a temporary game session and copies out what the report draws: ground bounds,
 * obstacles, steps and starting units. The session owns the world, so everything is copied into
 * the LevelMap before the session ends.
 */
#include "lab/LevelMap.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "app/GameSession.h"
#include "game/GameRoot.h"
#include "levels/GameSettings.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelsSettings.h"
#include "levels/PlayerData.h"
#include "platform/core/World.h"
#include "units/Character.h"

namespace lab {
namespace {

// A game session on a folder of its own. The folder is emptied first and deleted afterwards, so it
// must hold nothing worth keeping.
struct ScratchSession {
    ScratchSession(const std::filesystem::path& assets, const std::filesystem::path& dir) : dir_(dir) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        app::SessionOptions options;
        options.dataDir = dir_;
        options.assetsDir = assets;
        game = std::make_unique<app::GameSession>(options);
    }
    ~ScratchSession() {
        // The game goes before its folder does. The error code keeps a failed removal from
        // throwing out of the destructor.
        game.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::filesystem::path dir_;
    std::unique_ptr<app::GameSession> game;
};

}  // namespace

int CatalogueSize(const std::filesystem::path& assets, const std::filesystem::path& scratch) {
    ScratchSession session(assets, scratch);
    return GameSettings::Instance()->LevelsSettings->Count();
}

LevelMap ReadLevelMap(int level, const std::filesystem::path& assets, const std::filesystem::path& scratch) {
    ScratchSession session(assets, scratch);
    app::GameSession& game = *session.game;
    // The level must be chosen before Start.
    PlayerData::Instance().SetCurrentLevel(level);
    game.Start();
    platform::World& world = game.world();
    GameRoot* root = nullptr;
    // A GameRoot without its state machine is not ready yet and counts as not found. The limit of
    // 600 frames turns a level that never starts into an error instead of an endless loop.
    for (int frame = 0; frame < 600 && root == nullptr; ++frame) {
        world.Step();
        root = world.FindFirstObjectOfType<GameRoot>();
        if (root != nullptr && !root->stateMachine)
            root = nullptr;
    }
    if (root == nullptr)
        throw std::runtime_error("level " + std::to_string(level) + " did not start");

    LevelMap map;
    map.level = level;
    map.name = LevelBuilder::GetLevelName(level);
    const Battlefield field(world);
    map.obstacles = field.obstacles();
    // The first floor sets the bounds outright. Growing them from the default 0 would pull in the
    // origin: a floor from x 5 to 9 would give 0 to 9.
    bool first = true;
    for (const ObstacleBox& box : field.floors()) {
        const platform::Vector2 lo{box.center.x - box.halfSize.x, box.center.z - box.halfSize.z};
        const platform::Vector2 hi{box.center.x + box.halfSize.x, box.center.z + box.halfSize.z};
        map.min = first ? lo : glm::min(map.min, lo);
        map.max = first ? hi : glm::max(map.max, hi);
        first = false;
    }
    // Without level data the map simply has no steps.
    if (const LevelData* data = LevelBuilder::CurrentLevelData()) {
        for (const StepData& step : data->stepData) {
            map.steps.push_back({step.z,
                                 {step.LandingPosition.x, step.LandingPosition.z},
                                 {step.LandingHalfSize.x, step.LandingHalfSize.z}});
        }
    }
    for (const Character* unit : world.FindObjectsOfType<Character>(true)) {
        const platform::Vector3 p = unit->Position();
        const char* kind = unit->IsEnemy() ? "enemy" : (unit->IsHostage ? "hostage" : "hero");
        map.units.push_back({{p.x, p.z}, kind});
    }
    return map;
}

}  // namespace lab
