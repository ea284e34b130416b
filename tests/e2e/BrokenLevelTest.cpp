// A game whose scenes cannot be loaded never starts a level: the headless playthrough says so
// instead of waiting for one for ever.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/GameSession.h"
#include "app/Playthrough.h"
#include "tests/e2e/E2eGame.h"

namespace e2e {
namespace {

TEST(BrokenScene, EndsThePlaythroughWithAnErrorInsteadOfHanging) {
    TempDataDir dir;
    const std::filesystem::path assets = dir.path() / "assets";
    std::filesystem::copy("assets", assets, std::filesystem::copy_options::recursive);
    std::ofstream(assets / "Scenes" / "Main.skene")
        << R"({ "objects": [ { "components": [ { "type": "Nope" } ] } ] })";

    app::SessionOptions options;
    options.dataDir = dir.path() / "data";
    options.assetsDir = assets;
    std::filesystem::create_directories(*options.dataDir);
    app::GameSession session(options);
    app::PlaythroughOptions play;
    play.levels = 1;
    EXPECT_THROW(app::Playthrough(session, std::move(play)).Run([](const app::LevelOutcome&) {}),
                 std::runtime_error);
}

}  // namespace
}  // namespace e2e
