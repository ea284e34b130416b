/*
 * Checks the settings records from their built-in defaults to values loaded from asset files.
 * Settings assets are reached through one static instance per type, which asks its source on first
 * read and keeps what it finds. Tests either replace the source with a lambda that counts searches
 * or point the resources at the fixture folder. As sources, root and loaded assets are shared by
 * the whole process, the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "levels/DebugSettings.h"
#include "levels/GameSettings.h"
#include "platform/resources/Resources.h"
#include "tests/levels/LevelsFixtureRoot.h"

namespace {

using platform::Color;

// These values apply wherever an asset leaves a field out, so changing a default changes existing
// assets too. The nested records of GameSettings must start with the same ones.
TEST(SettingsDefaults, NewRecordsAndAssetsStartWithTheEditorDefaults) {
    const GeneralSettings general;
    EXPECT_FLOAT_EQ(general.DelayBeforeWinScreen, 1.0f);
    EXPECT_EQ(general.DeathColor, (Color{0, 0, 0, 0}));  // transparent black, not the colour default
    EXPECT_FLOAT_EQ(general.DeathColorTime, 0);

    const HostageSettings hostage;
    EXPECT_FLOAT_EQ(hostage.ResqueRange, 3.0f);
    EXPECT_TRUE(hostage.Material.empty());

    const RestoreSettings restore;
    EXPECT_FLOAT_EQ(restore.DelayAfterDamage, 0);
    EXPECT_FLOAT_EQ(restore.HpPerSecond, 0);

    const DebugSettings debug;
    EXPECT_FALSE(debug.IsEnable);
    EXPECT_EQ(debug.Index, 0);

    const GameSettings game;
    EXPECT_EQ(game.GeneralSettings.DeathColor, (Color{0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(game.HostageSettings.ResqueRange, 3.0f);
    EXPECT_EQ(game.LevelsSettings.Get(), nullptr);  // nothing named, nothing loaded
}

// Each test starts and ends with no loaded asset and the built-in resources as the source.
class SingletonAssetTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Sources set by the tests capture locals by reference, and those are gone once the body ends,
    // so the source has to be dropped before anything reads an instance again.
    static void Reset() {
        GameSettings::SetSource({});
        DebugSettings::SetSource({});
        platform::Resources::SetRoot(platform::AssetRoot());
    }
};

TEST_F(SingletonAssetTest, FirstReadSearchesOnceAndLaterReadsReturnTheSameAsset) {
    int searches = 0;
    auto first = std::make_shared<GameSettings>();
    auto second = std::make_shared<GameSettings>();
    GameSettings::SetSource([&] {
        ++searches;
        // Two assets are offered to pin down that the first one found wins.
        return std::vector{first, second};
    });
    EXPECT_EQ(GameSettings::Instance(), first.get());
    EXPECT_EQ(GameSettings::Instance(), first.get());
    EXPECT_EQ(searches, 1);
}

TEST_F(SingletonAssetTest, NoAssetReadsAsNoneAndIsSearchedForAgain) {
    int searches = 0;
    // Captured by reference, so an asset added later is seen by the next search.
    std::vector<std::shared_ptr<DebugSettings>> shipped;
    DebugSettings::SetSource([&] {
        ++searches;
        return shipped;
    });
    EXPECT_EQ(DebugSettings::Instance(), nullptr);
    EXPECT_EQ(DebugSettings::Instance(), nullptr);
    // A failed search is not remembered: each read without a result searches again, which lets an
    // asset that turns up later be found.
    EXPECT_EQ(searches, 2);
    shipped.push_back(std::make_shared<DebugSettings>());
    EXPECT_EQ(DebugSettings::Instance(), shipped[0].get());
    EXPECT_EQ(searches, 3);
}

TEST_F(SingletonAssetTest, EachTypeLoadsOnItsOwn) {
    int gameSearches = 0;
    // The counter stays at 0 while just DebugSettings is read, which shows that loading one type
    // does not set off the search for another.
    GameSettings::SetSource([&] {
        ++gameSearches;
        return std::vector{std::make_shared<GameSettings>()};
    });
    auto debug = std::make_shared<DebugSettings>();
    DebugSettings::SetSource([&] { return std::vector{debug}; });
    EXPECT_EQ(DebugSettings::Instance(), debug.get());
    EXPECT_EQ(gameSearches, 0);
    EXPECT_NE(GameSettings::Instance(), nullptr);
    EXPECT_EQ(gameSearches, 1);
}

TEST_F(SingletonAssetTest, BuiltInResourcesAreReadThroughTheFieldLists) {
    // The root must be set before the first read, because that read performs the search and keeps
    // its result.
    platform::Resources::SetRoot(LevelsFixtureRoot());
    GameSettings* game = GameSettings::Instance();
    ASSERT_NE(game, nullptr);
    // The fixture values differ from the defaults checked above, so a field missing from a field
    // list would show up as its default.
    EXPECT_FLOAT_EQ(game->GeneralSettings.DelayBeforeWinScreen, 2);
    EXPECT_EQ(game->GeneralSettings.DeathColor, (Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_FLOAT_EQ(game->GeneralSettings.DeathColorTime, 0.75f);
    EXPECT_FLOAT_EQ(game->HostageSettings.ResqueRange, 2.5f);
    EXPECT_EQ(game->HostageSettings.Material, "Assets/Materials/Hostage.mat");
    EXPECT_FLOAT_EQ(game->RestoreSettings.DelayAfterDamage, 4);
    EXPECT_FLOAT_EQ(game->RestoreSettings.HpPerSecond, 12.5f);

    // The catalogue is an asset of its own, reached through a reference that loads it at the first
    // Get.
    const LevelsSettings* levels = game->LevelsSettings.Get();
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->Count(), 2);
    // The catalogue counts from 1, but stepData is a plain vector counting from 0, so stepData[1]
    // below is the second step of the first level.
    const LevelData& first = (*levels)[1];
    EXPECT_EQ(first.Scene.path, "Assets/Levels/Level_1.skene");
    EXPECT_EQ(first.Location.path, "Assets/Locations/Meadow.skene");
    ASSERT_EQ(first.stepData.size(), 2u);
    EXPECT_FLOAT_EQ(first.stepData[1].z, -20);
    EXPECT_FLOAT_EQ(first.stepData[1].cameraZ, 14);
    EXPECT_EQ(first.stepData[1].LandingPosition, platform::Vector3(0, 0, -24));
    EXPECT_EQ(first.stepData[1].LandingHalfSize, platform::Vector3(3, 0, 1.5f));
    EXPECT_EQ(first.stepData[1].ExitPosition, platform::Vector3(0, 0, -38));
    // An entry without steps loads as an empty list and is not an error.
    EXPECT_TRUE((*levels)[2].stepData.empty());
    EXPECT_EQ(game->LevelsSettings.Get(), levels);  // loaded once

    ASSERT_NE(DebugSettings::Instance(), nullptr);
    EXPECT_TRUE(DebugSettings::Instance()->IsEnable);
    EXPECT_EQ(DebugSettings::Instance()->Index, 1);
}

TEST_F(SingletonAssetTest, AssetHandedInByCodeIsUsedAsIs) {
    auto levels = std::make_shared<LevelsSettings>();
    GameSettings game;
    // A reference built from a pointer already holds its asset, so Get returns that very object
    // with no resource root set.
    game.LevelsSettings = AssetReference<LevelsSettings>(levels);
    EXPECT_EQ(game.LevelsSettings.Get(), levels.get());
}

}  // namespace
