#pragma once
// The ground of a location as the game has it: the location scene loaded alone in a headless
// session of its own (a scratch data folder), with its navigation mesh and colliders. A unit
// lands where the hand would put it down.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/LevelGround.h"

namespace app {
class GameSession;
class ScratchDataDir;
}  // namespace app

namespace platform {
class SceneLoader;
class World;
}  // namespace platform

namespace editor {

class WorldGround final : public LevelGround {
public:
    // Throws AssetError when the location cannot be loaded.
    WorldGround(const std::filesystem::path& assetsDir, const std::string& locationPath);
    ~WorldGround() override;

    std::optional<platform::Vector3> LandingPoint(float x, float z) override;
    // The world the location is loaded in (the editor's window draws it).
    platform::World& world();
    // The loader of that world (the editor's window reads the unit templates with it).
    platform::SceneLoader& loader();

private:
    std::unique_ptr<app::ScratchDataDir> scratch_;
    std::unique_ptr<app::GameSession> session_;
};

}  // namespace editor
