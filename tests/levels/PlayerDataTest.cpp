/*
 * Pins down how PlayerData maps game progress onto the platform::Prefs store. PlayerData is a
 * single shared instance, while the store beneath it is opened, replaced and closed by the tests,
 * so a store has to be open before a property is read or set. The tests go through the accessors
 * on one side and through the raw keys on the other, which fixes both the key names and the stored
 * format. The last test swaps the in-memory store for one on disk to show that progress outlives a
 * reopen.
 */
#include "levels/PlayerData.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/log/CaptureLogSink.h"
#include "platform/prefs/Prefs.h"
#include "tests/prefs/TempDir.h"

namespace {

using Names = std::vector<std::string>;

class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Prefs::OpenInMemory(); }
    void TearDown() override { platform::Prefs::Close(); }
    // Bound while the fixture is constructed, which is before SetUp opens a store, so obtaining
    // the instance must not need an open one.
    PlayerData& data = PlayerData::Instance();
};

TEST_F(PlayerDataTest, AFreshInstallStartsAtLevelOneWithNothing) {
    EXPECT_EQ(data.CurrentLevel(), 1);
    EXPECT_EQ(data.LevelCount(), 1);
    EXPECT_EQ(data.Coins(), 0);
    EXPECT_EQ(data.LoseStrick(), 0);
    EXPECT_EQ(data.CurrentSkin(), "");
    EXPECT_FALSE(data.HaveSkin());
    EXPECT_EQ(data.UnlockedSkins(), Names{""});
    EXPECT_EQ(&PlayerData::Instance(), &data);
}

TEST_F(PlayerDataTest, EachPropertyLivesUnderItsOwnKeyAndIsStoredUnchanged) {
    // Level numbers start at 1: a value below reads as the first level, though it is stored as set.
    struct Case {
        const char* key;
        std::function<int()> get;
        std::function<void(int)> set;
        // The smallest stored value the getter returns as it is; anything below reads as 1.
        // INT_MIN means no lower bound.
        int lowest;
    };
    const Case cases[] = {
        {"Level", [&] { return data.CurrentLevel(); }, [&](int v) { data.SetCurrentLevel(v); }, 1},
        {"LevelCount", [&] { return data.LevelCount(); }, [&](int v) { data.SetLevelCount(v); }, 1},
        {"Coins", [&] { return data.Coins(); }, [&](int v) { data.SetCoins(v); }, INT_MIN},
        {"LoseStrick", [&] { return data.LoseStrick(); }, [&](int v) { data.SetLoseStrick(v); }, INT_MIN}};
    auto& store = platform::Prefs::Instance();
    for (const auto& c : cases) {
        // For "Level", -3 is stored as -3 but reads as 1; for "Coins" it reads back as -3.
        for (const int value : {0, -3, 11, INT_MAX, INT_MIN}) {
            c.set(value);
            EXPECT_EQ(c.get(), value >= c.lowest ? value : 1) << c.key << " " << value;
            EXPECT_EQ(store.GetInt(c.key, 12345), value) << c.key;
        }
        // Written past the setter, so a getter that kept its own copy would still return INT_MIN
        // or 1 here instead of 77.
        store.SetInt(c.key, 77);
        EXPECT_EQ(c.get(), 77) << c.key << ": read from the store at each use";
    }

    data.SetCurrentSkin("knight");
    EXPECT_EQ(store.GetString("CurrentSkin", ""), "knight");
    EXPECT_TRUE(data.HaveSkin());
    data.SetCurrentSkin("");
    EXPECT_FALSE(data.HaveSkin());
}

TEST_F(PlayerDataTest, UnlockedSkinsAreCommaJoinedWithEmptyPiecesKept) {
    data.UnlockSkin("red");
    EXPECT_EQ(platform::Prefs::Instance().GetString("UnlockedSkins", "?"), ",red");
    EXPECT_EQ(data.UnlockedSkins(), (Names{"", "red"}));
    data.UnlockSkin("red");
    EXPECT_EQ(data.UnlockedSkins(), (Names{"", "red", "red"})) << "duplicates are kept";

    // Each comma separates two names, so n commas give n + 1 names: "a,,b" has two commas and
    // reads as three names, the middle one empty.
    const std::pair<const char*, Names> stored[] = {{"a", {"a"}},      {"a,b", {"a", "b"}},
                                                    {",a", {"", "a"}}, {"a,,b", {"a", "", "b"}},
                                                    {"a,", {"a", ""}}, {",", {"", ""}}};
    for (const auto& [text, names] : stored) {
        platform::Prefs::Instance().SetString("UnlockedSkins", text);
        EXPECT_EQ(data.UnlockedSkins(), names) << "stored '" << text << "'";
    }
    platform::Prefs::Instance().SetString("UnlockedSkins", "a,,b");
    data.UnlockSkin("c d");
    EXPECT_EQ(platform::Prefs::Instance().GetString("UnlockedSkins", ""), "a,,b,c d");
}

TEST_F(PlayerDataTest, AStoredLevelOfZeroOrLessReadsAsTheFirstLevelWithOneWarning) {
    for (const char* key : {"Level", "LevelCount"}) {
        for (const int stored : {0, -1, INT_MIN}) {
            // Every round gets a new store and a new log and still expects a warning, so what
            // silences the second read must not carry over from the round before.
            platform::Prefs::OpenInMemory();
            platform::Prefs::Instance().SetInt(key, stored);
            platform::CaptureLogSink log;
            platform::ScopedLogSink scoped(log);
            const int read = std::string(key) == "Level" ? data.CurrentLevel() : data.LevelCount();
            EXPECT_EQ(read, 1) << key << " " << stored;
            // This second read must also give 1 but add no warning, as the count below covers both
            // reads.
            EXPECT_EQ(std::string(key) == "Level" ? data.CurrentLevel() : data.LevelCount(), 1);
            const auto warnings = log.Lines(platform::LogLevel::Warning);
            ASSERT_EQ(warnings.size(), 1u) << key << " " << stored;
            EXPECT_NE(warnings[0].find("'" + std::string(key) + "' holds '" + std::to_string(stored) +
                                       "', not a whole number from 1 to 2147483647; reading the default 1"),
                      std::string::npos)
                << warnings[0];
        }
    }
}

// Uses no fixture, since it needs a store on disk and opens and closes it itself.
TEST(PlayerDataFile, ProgressSurvivesARestart) {
    skyhand_test::TempDir dir;
    platform::Prefs::Open(dir.path());
    PlayerData::Instance().SetCurrentLevel(5);
    PlayerData::Instance().UnlockSkin("gold");
    platform::Prefs::Open(dir.path());  // a new run on the same data directory
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 5);
    EXPECT_EQ(PlayerData::Instance().UnlockedSkins(), (Names{"", "gold"}));
    platform::Prefs::Close();
}

}  // namespace
