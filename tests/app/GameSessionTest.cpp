/*
 * Starts a whole game session on an empty data directory and checks which scenes are open, which
 * level is current and that the preferences file is created.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameSession.h"
#include "levels/LevelBuilder.h"

namespace {

TEST(GameSessionTest, StartingLoadsTheLevelChosenFromTheStoredProgress) {
    const auto dir = std::filesystem::temp_directory_path() / "skyhand-session-test";
    // Progress left by an interrupted run would change the level chosen.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        app::SessionOptions options;
        options.dataDir = dir;
        app::GameSession session(options);
        session.Start();
        session.world().StepFrames(5);
        std::vector<std::string> open;
        for (platform::Scene* scene : session.world().Scenes())
            open.push_back(scene->name());
        EXPECT_EQ(open, (std::vector<std::string>{"Loading", "Main", "Location_1", "Level_1",
                                                  "DontDestroyOnLoad"}));
        EXPECT_EQ(LevelBuilder::CurrentLevel(), 1);
    }
    // Checked after the session is destroyed, and before its directory is removed.
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3"));
    std::filesystem::remove_all(dir);
}

}  // namespace
