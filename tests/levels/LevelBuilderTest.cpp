// The level loading from the "Loading" scene: the stored progress is mapped onto the catalogue,
// published, and the three scenes of the level arrive together.

#include "levels/LevelBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "levels/DebugSettings.h"
#include "levels/GameSettings.h"
#include "levels/PlayerData.h"
#include "levels/RegisterLevels.h"
#include "platform/application/Application.h"
#include "platform/log/CaptureLogSink.h"
#include "platform/prefs/Prefs.h"
#include "platform/scenes/SceneLoader.h"
#include "tests/levels/LevelsFixtureRoot.h"

namespace {

using namespace platform;

// The scene names the tests expect come from these file names: Level(2, "Desert") later shows up
// as the scenes "Level_2" and "Desert". The single default StepData gives each entry one step
// without describing it further.
LevelData Level(int number, const std::string& location) {
    return {{"Assets/Levels/Level_" + std::to_string(number) + ".skene"},
            {"Assets/Locations/" + location + ".skene"},
            {StepData{}}};
}

// PlayerData, Prefs, GameSettings, DebugSettings and Application are static, so what a test sets
// there outlives it; the constructor sets this state up and the destructor puts it back. World,
// registry and loader belong to the one test.
class LevelLoading : public ::testing::Test {
protected:
    LevelLoading() {
        RegisterLevelsComponents(registry);
        Prefs::OpenInMemory();
        // Three entries make wrapping visible from level 4 on. Entries 1 and 3 share Meadow, so
        // moving from level 3 to level 4 replaces a location by one of the same name.
        catalogue->Levels = {Level(1, "Meadow"), Level(2, "Desert"), Level(3, "Meadow")};
        UseCatalogue(catalogue);
        // The lambda reads the debug member when it is called, so a test may change the fields
        // through that pointer after this point.
        DebugSettings::SetSource([this] { return std::vector{debug}; });
    }
    // The body of a destructor runs while the members still exist, so the DebugSettings source,
    // which captured this, is dropped before the debug pointer it reads is gone.
    ~LevelLoading() override {
        Application::SetEditor(false);
        GameSettings::SetSource({});
        DebugSettings::SetSource({});
        Prefs::Close();
    }

    // Wraps the catalogue in a new GameSettings instead of changing the old one. It may be called
    // again in the middle of a test: setting a source must make the next read find the new asset.
    static void UseCatalogue(std::shared_ptr<LevelsSettings> levels) {
        auto settings = std::make_shared<GameSettings>();
        settings->LevelsSettings = AssetReference<LevelsSettings>(std::move(levels));
        GameSettings::SetSource([settings] { return std::vector{settings}; });
    }
    // Keeps the order in which the world lists its scenes, so comparisons check order as well as
    // presence. The persistent scene is left out because it belongs to the world, not to any load.
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (Scene* s : world.Scenes()) {
            if (s->name() != World::kPersistentSceneName)
                names.push_back(s->name());
        }
        return names;
    }
    // Opens "Loading" alone, as the start of the game and every restart do, and runs the frame
    // at whose end it arrives.
    void VisitLoading() {
        loader.LoadSingle("Loading");
        world.Step();
    }

    std::shared_ptr<LevelsSettings> catalogue = std::make_shared<LevelsSettings>();
    std::shared_ptr<DebugSettings> debug = std::make_shared<DebugSettings>();
    CaptureLogSink log;
    // Declared after the log it writes to, and so destroyed before it. The loader below likewise
    // follows the world and registry it is given.
    ScopedLogSink scopedLog{log};
    World world;
    ComponentRegistry registry;
    SceneLoader loader{world, registry, LevelsFixtureRoot()};
};

TEST_F(LevelLoading, StoredLevelIsPublishedFirstAndItsThreeScenesArriveTogether) {
    // With three entries level 5 maps to ((5 - 1) mod 3) + 1 = 2, hence Level_2 and Desert, while
    // the published number stays 5.
    PlayerData::Instance().SetCurrentLevel(5);
    VisitLoading();
    // Published at the creation of the builder, before any of the scenes is there.
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 5);
    // An assertion that stops the test, because the next line dereferences the pointer.
    ASSERT_NE(LevelBuilder::CurrentLevelData(), nullptr);
    EXPECT_EQ(LevelBuilder::CurrentLevelData()->Scene.path, "Assets/Levels/Level_2.skene");
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Loading"});

    // The builder asked for the scenes during the previous frame; they arrive at the end of this
    // one, all in a single step.
    world.Step();
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Loading", "Main", "Desert", "Level_2"}));
    ASSERT_NE(world.ActiveScene(), nullptr);
    EXPECT_EQ(world.ActiveScene()->name(), "Desert");  // the location, not the level scene
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty()) << log.Lines(LogLevel::Warning)[0];

    EXPECT_EQ(LevelBuilder::GetNormalizedLevel(5), 2);
    // Level 5 lies in the second pass through three entries: 5 / 3 rounded up is 2.
    EXPECT_EQ(LevelBuilder::GetLoop(5), 2);
    EXPECT_EQ(LevelBuilder::GetLevelName(5), "Level_2");
}

TEST_F(LevelLoading, RestartMapsTheStoredLevelAgainAndReplacesTheOldScenes) {
    PlayerData::Instance().SetCurrentLevel(3);
    VisitLoading();
    world.Step();
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Loading", "Main", "Meadow", "Level_3"}));

    PlayerData::Instance().SetCurrentLevel(4);  // won: the next level wraps to entry 1
    VisitLoading();
    world.Step();
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 4);
    EXPECT_EQ(LevelBuilder::CurrentLevelData()->Scene.path, "Assets/Levels/Level_1.skene");
    // Loading alone drops the earlier scenes, so Level_3 is gone and Meadow is listed once; a
    // leftover from the first load would appear as an extra name.
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Loading", "Main", "Meadow", "Level_1"}));
    EXPECT_EQ(world.ActiveScene()->name(), "Meadow");
}

TEST_F(LevelLoading, DebugOverrideIsHonouredOnlyInADevelopmentRun) {
    PlayerData::Instance().SetCurrentLevel(7);
    debug->IsEnable = true;
    // The index counts from zero, so 2 means level 3. The stored level 7 would map to entry 1,
    // which keeps the two outcomes apart.
    debug->Index = 2;

    VisitLoading();
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 7);  // shipped run: the stored level

    Application::SetEditor(true);
    // Visits again without a further step for the first visit's level. The final list must then
    // hold just one set of scenes, with no Level_1 from the stored level.
    VisitLoading();
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 3);
    EXPECT_EQ(LevelBuilder::CurrentLevelData()->Scene.path, "Assets/Levels/Level_3.skene");
    world.Step();
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Loading", "Main", "Meadow", "Level_3"}));
}

TEST_F(LevelLoading, EmptyCatalogueStopsTheLoadWithAClearErrorAndPublishesNothing) {
    PlayerData::Instance().SetCurrentLevel(2);
    VisitLoading();
    world.Step();
    // A good level is loaded first so that there is a published number to compare with; the
    // failing load must leave it as it was, not move it to 9.
    const int published = LevelBuilder::CurrentLevel();

    UseCatalogue(std::make_shared<LevelsSettings>());
    PlayerData::Instance().SetCurrentLevel(9);
    // Drops what the good load may have logged, so the count below concerns the failing load
    // alone.
    log.Clear();
    VisitLoading();
    // Two more frames give any scene still on its way the time to arrive before the list is
    // checked.
    world.StepFrames(2);
    EXPECT_EQ(LevelBuilder::CurrentLevel(), published);
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Loading"});
    ASSERT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.Lines(LogLevel::Warning)[0].find("level catalogue"), std::string::npos)
        << log.Lines(LogLevel::Warning)[0];
    EXPECT_NE(log.Lines(LogLevel::Warning)[0].find("is empty"), std::string::npos);

    // The static queries need the catalogue too and report an empty one as a runtime_error,
    // whereas the numbering functions beneath use invalid_argument.
    EXPECT_THROW(LevelBuilder::GetNormalizedLevel(1), std::runtime_error);
    EXPECT_THROW(LevelBuilder::GetLoop(1), std::runtime_error);
    EXPECT_THROW(LevelBuilder::GetLevelName(1), std::runtime_error);
}

// A level that is not whole is never played: none of its scenes is made, and the level data is
// taken back so that no game root could start on it.
TEST_F(LevelLoading, MissingSceneLoadsNoneOfTheLevelsScenes) {
    // Changes the shared catalogue in place, so no new source is needed. Main and the Meadow
    // location stay valid, yet they must not load either.
    catalogue->Levels[0].Scene.path = "Assets/Levels/Level_404.skene";
    PlayerData::Instance().SetCurrentLevel(1);
    VisitLoading();
    world.StepFrames(2);
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Loading"});
    EXPECT_EQ(LevelBuilder::CurrentLevelData(), nullptr);
    std::vector<std::string> reported;
    // Other warnings may accompany a missing scene, so only the error that ended the loading task
    // is counted.
    for (const std::string& line : log.Lines(LogLevel::Warning)) {
        if (line.find("Unhandled task error") != std::string::npos)
            reported.push_back(line);
    }
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("level 1 cannot be loaded: Assets/Levels/Level_404.skene"), std::string::npos)
        << reported[0];
}

TEST_F(LevelLoading, MissingGameSettingsIsAClearError) {
    // A source returning no assets differs from an empty source, which would go back to searching
    // the built-in resources.
    GameSettings::SetSource([] { return std::vector<std::shared_ptr<GameSettings>>{}; });
    try {
        LevelBuilder::GetLoop(1);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no GameSettings asset among the built-in resources");
    }
}

}  // namespace
