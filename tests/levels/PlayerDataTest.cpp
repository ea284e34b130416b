/*
 * Checks that player progress is a thin view over the preferences store: values are written under
 * fixed keys and read back from there at each use. Most tests run on an in-memory store opened and
 * closed around them, while the last one opens a directory twice to imitate a restart. Because
 * PlayerData is a single shared object, a store must be open before its properties are used.
 */
#include "levels/PlayerData.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/prefs/Prefs.h"
#include "tests/prefs/TempDir.h"

namespace {

using Names = std::vector<std::string>;

class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Prefs::OpenInMemory(); }
    void TearDown() override { platform::Prefs::Close(); }
    // Refers to the one shared instance, so a fresh state comes from the newly opened store, not
    // from a new object.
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
    struct Case {
        const char* key;
        std::function<int()> get;
        std::function<void(int)> set;
    };
    const Case cases[] = {
        {"Level", [&] { return data.CurrentLevel(); }, [&](int v) { data.SetCurrentLevel(v); }},
        {"LevelCount", [&] { return data.LevelCount(); }, [&](int v) { data.SetLevelCount(v); }},
        {"Coins", [&] { return data.Coins(); }, [&](int v) { data.SetCoins(v); }},
        {"LoseStrick", [&] { return data.LoseStrick(); }, [&](int v) { data.SetLoseStrick(v); }}};
    auto& store = platform::Prefs::Instance();
    for (const auto& c : cases) {
        // Zero, negative numbers and both ends of int must come back as given, since the setters
        // neither clamp nor reject.
        for (const int value : {0, -3, 11, INT_MAX, INT_MIN}) {
            c.set(value);
            EXPECT_EQ(c.get(), value) << c.key;
            // The fallback 12345 is not among the tested values, so a missing key cannot pass for
            // a stored one.
            EXPECT_EQ(store.GetInt(c.key, 12345), value) << c.key;
        }
        // Writes past PlayerData straight into the store; a cached copy would still return
        // INT_MIN.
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
    // The unwritten list already counts as one empty piece, so the first unlock puts a comma
    // before the name.
    EXPECT_EQ(platform::Prefs::Instance().GetString("UnlockedSkins", "?"), ",red");
    EXPECT_EQ(data.UnlockedSkins(), (Names{"", "red"}));
    data.UnlockSkin("red");
    EXPECT_EQ(data.UnlockedSkins(), (Names{"", "red", "red"})) << "duplicates are kept";

    const std::pair<const char*, Names> stored[] = {{"a", {"a"}},      {"a,b", {"a", "b"}},
                                                    {",a", {"", "a"}}, {"a,,b", {"a", "", "b"}},
                                                    {"a,", {"a", ""}}, {",", {"", ""}}};
    for (const auto& [text, names] : stored) {
        platform::Prefs::Instance().SetString("UnlockedSkins", text);
        EXPECT_EQ(data.UnlockedSkins(), names) << "stored '" << text << "'";
    }
    platform::Prefs::Instance().SetString("UnlockedSkins", "a,,b");
    // Unlocking appends to the stored text: the empty piece in the middle stays and the space in
    // the name is kept.
    data.UnlockSkin("c d");
    EXPECT_EQ(platform::Prefs::Instance().GetString("UnlockedSkins", ""), "a,,b,c d");
}

TEST(PlayerDataFile, ProgressSurvivesARestart) {
    skyhand_test::TempDir dir;
    // The directory is declared first and the store closed at the end of the test, so the files
    // are no longer in use when it is removed.
    platform::Prefs::Open(dir.path());
    PlayerData::Instance().SetCurrentLevel(5);
    PlayerData::Instance().UnlockSkin("gold");
    platform::Prefs::Open(dir.path());  // a new run on the same data directory
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 5);
    EXPECT_EQ(PlayerData::Instance().UnlockedSkins(), (Names{"", "gold"}));
    platform::Prefs::Close();
}

}  // namespace
