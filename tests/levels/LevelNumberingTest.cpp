/*
 * Checks the arithmetic that turns an endless level number into a catalogue entry and a loop
 * count, and the choice of the level to play built on it. The numbering functions are compared
 * with fixed tables, with a single-precision formula and with 64-bit arithmetic, including
 * negative levels and the ends of int. Further tests cover taking a level name out of a scene path
 * and the one-based catalogue lookup. The last group feeds a catalogue, debug settings and a
 * stored-level callback into the choice and checks both the number and the entry it returns.
 */
#include "levels/LevelNumbering.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>

#include "levels/DebugSettings.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelsSettings.h"
#include "platform/log/CaptureLogSink.h"

namespace {

// Builds entries Level_1 to Level_count with empty locations and steps; a count of 0 gives the
// empty catalogue used by the error tests.
LevelsSettings CatalogueOf(int count) {
    LevelsSettings catalogue;
    for (int i = 1; i <= count; ++i)
        catalogue.Levels.push_back({{"Assets/Levels/Level_" + std::to_string(i) + ".skene"}, {}, {}});
    return catalogue;
}

// The rule in its plainest form, in 64 bits: ((L - 1) mod C) + 1 with a non-negative modulo.
int ReferencePosition(long long level, long long count) {
    // In C++ the remainder of a negative number is negative or zero, so the count is added and the
    // modulo taken again. Level -4 of 3: -5 % 3 = -2, plus 3 is 1, and the position is 2.
    return static_cast<int>((((level - 1) % count) + count) % count + 1);
}

TEST(LevelNumbering, CatalogueOfThreeIsPlayedOverAndOver) {
    struct Case {
        int level, position, loop;
    };
    // The loop is level / 3 rounded up: 6 gives 2, 7 gives 3, and -4 gives -1 because -1.33 rounds
    // up to -1. Positions go on cycling through 1 to 3 below zero as well.
    const Case cases[] = {{1, 1, 1}, {2, 2, 1}, {3, 3, 1},  {4, 1, 2},   {6, 3, 2},
                          {7, 1, 3}, {0, 3, 0}, {-1, 2, 0}, {-3, 3, -1}, {-4, 2, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizedLevel(c.level, 3), c.position) << "level " << c.level;
        EXPECT_EQ(LevelLoop(c.level, 3), c.loop) << "level " << c.level;
    }
    // With a single entry the position stays 1 and the loop equals the level.
    EXPECT_EQ(NormalizedLevel(5, 1), 1);
    EXPECT_EQ(LevelLoop(5, 1), 5);
}

// The game once divided in single precision; every level number a player can reach must map as
// it did then, and the integer rule must keep going where single precision gives up.
TEST(LevelNumbering, MatchesTheSinglePrecisionRuleBelowTwoToTheTwentyFour) {
    // A float holds whole numbers exactly up to 2^24, so below this limit the conversion of the
    // level loses nothing and only the division rounds.
    const int below = 1 << 24;
    for (int count : {1, 2, 3, 7, 10, 13}) {
        auto check = [&](int level) {
            const float quotient = static_cast<float>(level) / static_cast<float>(count);
            // Floor, not truncation, keeps the remainder non-negative for negative levels: -4 of 3
            // gives q = -2 and r = 2. A remainder of 0 stands for the last entry, so 6 of 3 gives
            // position 3.
            const int q = static_cast<int>(std::floor(quotient));
            const int r = level - q * count;
            ASSERT_EQ(NormalizedLevel(level, count), r == 0 ? count : r) << level << " of " << count;
            ASSERT_EQ(LevelLoop(level, count), static_cast<int>(std::ceil(quotient)))
                << level << " of " << count;
        };
        for (int level = -1000; level <= 20000; ++level)
            check(level);
        // The largest levels are the hardest case, since the spacing of floats grows with the
        // quotient and a fraction just beside a whole number could be rounded onto it.
        for (int level = below - 20000; level < below; ++level)
            check(level);
    }
}

TEST(LevelNumbering, BigLevelNumbersMapExactly) {
    for (int count : {3, 7, 10}) {
        for (long long level :
             {(1LL << 24) + 1, (1LL << 24) + 2, (1LL << 24) + 3, 123456789LL, (1LL << 30) + 1,
              static_cast<long long>(INT_MAX) - 1, static_cast<long long>(INT_MAX),
              static_cast<long long>(INT_MIN), static_cast<long long>(INT_MIN) + 1}) {
            // The level is kept in 64 bits for the reference results, where adding to INT_MAX or
            // negating INT_MIN would overflow an int; the functions under test get the int.
            const int l = static_cast<int>(level);
            EXPECT_EQ(NormalizedLevel(l, count), ReferencePosition(level, count)) << level << " of " << count;
            // Integer division drops the fraction, so a ceiling needs count - 1 added first for
            // positive levels. For negative ones dropping it already rounds up: -4 of 3 gives -(4
            // / 3) = -1.
            const long long loop = level >= 0 ? (level + count - 1) / count : -((-level) / count);
            EXPECT_EQ(LevelLoop(l, count), loop) << level << " of " << count;
        }
    }
    // Next to 2^24 single precision would round these onto their neighbours.
    EXPECT_EQ(NormalizedLevel((1 << 24) + 1, 3), 2);
    // 2^24 + 2 = 16777218 is exactly 3 * 5592406, so it is the last entry of loop 5592406.
    EXPECT_EQ(NormalizedLevel((1 << 24) + 2, 3), 3);
    EXPECT_EQ(LevelLoop((1 << 24) + 2, 3), 5592406);
    // INT_MAX / 3 is 715827882 with 1 left over, so the loop is one higher. Adding count - 1 in
    // int would overflow here.
    EXPECT_EQ(LevelLoop(INT_MAX, 3), 715827883);
}

TEST(LevelNumbering, EmptyCatalogueIsAClearErrorNotADivisionByZero) {
    for (int count : {0, -1}) {
        EXPECT_THROW(NormalizedLevel(4, count), std::invalid_argument);
        EXPECT_THROW(LevelLoop(4, count), std::invalid_argument);
    }
    try {
        // The loop above already checks that a zero count throws; this call is made for the text
        // of the message.
        NormalizedLevel(1, 0);
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("level catalogue is empty"), std::string::npos) << e.what();
    }
}

// The name is the part after the last slash with each ".skene" removed in one pass from left to
// right, not just the one at the end.
TEST(LevelNumbering, LevelNameIsTheSceneFileNameWithoutItsExtension) {
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"Assets/Levels/Level_3.skene", "Level_3"},
        {"Level_3.skene", "Level_3"},
        {"Level_3", "Level_3"},
        {"Assets/Levels/Lev.skeneel_3.skene", "Level_3"},  // wherever it stands
        {"Assets/My.skene/Level_3.skene", "Level_3"},      // folders do not matter
        {"Assets/Levels/Level_3.skene.skene", "Level_3"},
        {"Assets/Levels/a.sk.skeneene", "a.skene"},  // one pass: what the removal forms stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelNameFromScenePath(c.path), c.name) << c.path;
    // These paths have no file name, or nothing remains of it once the extension is removed; an
    // empty name is refused.
    for (const char* bad : {"", "Assets/Levels/", "Assets/Levels/.skene", "/"})
        EXPECT_THROW(LevelNameFromScenePath(bad), std::invalid_argument) << bad;
}

TEST(LevelNumbering, LevelNameFallsBackToThePathWithAWarning) {
    platform::CaptureLogSink log;
    platform::ScopedLogSink scoped(log);
    EXPECT_EQ(LevelBuilder::GetLevelName("Assets/Levels/Level_2.skene"), "Level_2");
    EXPECT_TRUE(log.entries.empty());

    // The builder's overload for paths does not pass the error on: it logs why no name was found
    // and returns the path unchanged, so a caller still gets a string.
    EXPECT_EQ(LevelBuilder::GetLevelName("Assets/Levels/"), "Assets/Levels/");
    EXPECT_EQ(LevelBuilder::GetLevelName(""), "");
    ASSERT_EQ(log.Lines(platform::LogLevel::Warning).size(), 2u);
    EXPECT_EQ(log.Lines(platform::LogLevel::Warning)[0],
              "level name: scene path 'Assets/Levels/' ends in a folder");
    EXPECT_EQ(log.Lines(platform::LogLevel::Warning)[1], "level name: no scene path given");
}

TEST(LevelNumbering, IndexerIsOneBasedWithLowIdsGivingTheFirstEntry) {
    const LevelsSettings catalogue = CatalogueOf(3);
    EXPECT_EQ(catalogue.Count(), 3);
    // Addresses are compared, which proves that the indexer returns the stored entry and not an
    // equal copy. INT_MIN is included because subtracting 1 from it before the range check would
    // overflow.
    for (int id : {1, 0, -1, INT_MIN})
        EXPECT_EQ(&catalogue[id], &catalogue.Levels[0]) << id;
    EXPECT_EQ(&catalogue[3], &catalogue.Levels[2]);
    for (int id : {4, INT_MAX})
        EXPECT_THROW(catalogue[id], std::out_of_range) << id;
    // Falling back to the first entry needs a first entry, so an empty catalogue throws even for
    // id 1.
    EXPECT_THROW(CatalogueOf(0)[1], std::out_of_range);
}

TEST(LevelNumbering, LocationPathIsAlwaysTheFirstLocation) {
    const LevelData level{{"Assets/Levels/Level_2.skene"}, {"Assets/Locations/Desert.skene"}, {}};
    EXPECT_EQ(level.GetLocationPath(), "Assets/Location_1");
}

// Supplies three entries, a disabled override and a stored level of 4. The counter shows whether
// the choice called for the stored level at all.
struct ChooseLevel : ::testing::Test {
    LevelsSettings catalogue = CatalogueOf(3);
    DebugSettings debug;
    int asked = 0;
    std::function<int()> stored = [this] {
        ++asked;
        return 4;
    };
};

TEST_F(ChooseLevel, StoredLevelIsPlayedUnwrappedOnItsWrappedEntry) {
    // The number stays 4 for progress and display purposes of the caller, while the entry is the
    // first one, as 4 wraps to 1 in a catalogue of three.
    const LevelChoice choice = ChooseLevelToPlay(catalogue, nullptr, false, stored);
    EXPECT_EQ(choice.level, 4);
    EXPECT_EQ(choice.entry, &catalogue.Levels[0]);
}

TEST_F(ChooseLevel, DebugOverrideIsHonouredOnlyInADevelopmentRun) {
    debug.IsEnable = true;
    debug.Index = 2;
    // The zero-based index 2 becomes level 3. The returned entry points into the catalogue, so the
    // catalogue must outlive the choice.
    LevelChoice choice = ChooseLevelToPlay(catalogue, &debug, true, stored);
    EXPECT_EQ(choice.level, 3);
    EXPECT_EQ(choice.entry, &catalogue.Levels[2]);
    EXPECT_EQ(asked, 0);  // the stored progress is not even read

    choice = ChooseLevelToPlay(catalogue, &debug, false, stored);
    EXPECT_EQ(choice.level, 4);
    EXPECT_EQ(choice.entry, &catalogue.Levels[0]);

    // The override needs a development run, an asset and the enabled flag together; this line and
    // the next call each take one of them away.
    debug.IsEnable = false;
    EXPECT_EQ(ChooseLevelToPlay(catalogue, &debug, true, stored).level, 4);
    // A development run without a DebugSettings asset plays the stored level.
    EXPECT_EQ(ChooseLevelToPlay(catalogue, nullptr, true, stored).level, 4);
}

TEST_F(ChooseLevel, DebugIndexPastTheCatalogueIsAnErrorNotAWrap) {
    debug.IsEnable = true;
    // Index 3 would be level 4, which as a stored level wraps to entry 1, but an override must
    // name an existing entry. INT_MAX has to be refused before 1 is added to it.
    for (int index : {3, INT_MAX})
        EXPECT_THROW(
            {
                debug.Index = index;
                ChooseLevelToPlay(catalogue, &debug, true, stored);
            },
            std::out_of_range)
            << index;
}

TEST_F(ChooseLevel, EmptyCatalogueIsAnError) {
    EXPECT_THROW(ChooseLevelToPlay(CatalogueOf(0), nullptr, false, stored), std::invalid_argument);
    debug.IsEnable = true;
    // The index is 0 here, yet the error is invalid_argument and not out_of_range: an empty
    // catalogue is reported as such with the override too.
    EXPECT_THROW(ChooseLevelToPlay(CatalogueOf(0), &debug, true, stored), std::invalid_argument);
}

}  // namespace
