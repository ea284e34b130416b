// Every level of the shipped catalogue is won by its pointer script, a player who only waits wins
// or loses each level as docs/levels.md lists it, and the first level leaves a new player time to
// read the start overlay before its fight begins.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "levels/GameSettings.h"
#include "levels/LevelsSettings.h"
#include "tests/e2e/E2eGame.h"

namespace e2e {
namespace {

// The levels of assets/Resources/Levels.asset; a level added there needs its script and this.
constexpr int kLevels = 20;

int CatalogueSize() {
    // A session sets up the built-in resources the settings are read from.
    E2eGame game(1);
    return GameSettings::Instance()->LevelsSettings->Count();
}

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, IsWonByItsPointerScript) {
    const int level = GetParam();
    E2eGame game(level);
    const app::LevelOutcome outcome = game.Play(WinningScript(level));
    EXPECT_EQ(outcome.level, level);
    EXPECT_EQ(outcome.name, "Level_" + std::to_string(level));
    EXPECT_TRUE(outcome.finished) << app::Describe(outcome);
    EXPECT_TRUE(outcome.won) << app::Describe(outcome);
    EXPECT_GT(outcome.heroesLeft, 0);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryLevel, ::testing::Range(1, kLevels + 1), LevelCaseName());

TEST(Catalogue, HasAWinningScriptForEachLevel) {
    const int levels = CatalogueSize();
    EXPECT_EQ(levels, kLevels) << "every level of the catalogue is played above";
    for (int level = 1; level <= levels; ++level)
        EXPECT_TRUE(std::filesystem::exists(WinningScript(level))) << WinningScript(level);
    EXPECT_FALSE(std::filesystem::exists(WinningScript(levels + 1)))
        << "a script for a level that is not there";
}

// What a player who only waits makes of each level, as docs/levels.md lists it: the first levels
// can be watched to the end, the later ones need the hand.
struct Waiting {
    int level;
    bool wins;
};

constexpr Waiting kWaiting[] = {
    {1, true},   {2, true},  {3, true},   {4, true},   {5, true},   {6, false},  {7, true},
    {8, false},  {9, false}, {10, false}, {11, false}, {12, false}, {13, false}, {14, false},
    {15, false}, {16, true}, {17, false}, {18, false}, {19, false}, {20, false},
};
static_assert(std::size(kWaiting) == kLevels);

class WaitingPlayer : public ::testing::TestWithParam<Waiting> {};

TEST_P(WaitingPlayer, WinsOrLosesAsListed) {
    const Waiting expected = GetParam();
    E2eGame game(expected.level);
    const app::LevelOutcome outcome = game.Play(std::nullopt);
    EXPECT_TRUE(outcome.finished) << app::Describe(outcome);
    EXPECT_EQ(outcome.won, expected.wins) << app::Describe(outcome);
    if (!expected.wins) {
        EXPECT_EQ(outcome.heroesLeft, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, WaitingPlayer, ::testing::ValuesIn(kWaiting),
                         [](const ::testing::TestParamInfo<Waiting>& waiting) {
                             return "Level_" + std::to_string(waiting.param.level);
                         });

TEST(Catalogue, WaitingPlayerLosesMostLevels) {
    int losses = 0;
    for (const Waiting& w : kWaiting)
        losses += w.wins ? 0 : 1;
    EXPECT_TRUE(kWaiting[0].wins && kWaiting[1].wins) << "the first two levels can be watched to the end";
    EXPECT_GE(losses, 12);
}

// On the first level nobody is hit before 5 s of game time have passed: the start overlay, which
// the units do not wait for, can be read without missing the fight.
TEST(Catalogue, FirstLevelsSidesMeetNoSoonerThanFiveSecondsAfterTheStart) {
    E2eGame game(1);
    GameRoot& root = game.Start();
    const double start = game.Now();
    const auto struck = [&] {
        for (const platform::Ref<Character>& unit : root.Characters()) {
            if (unit->Health() < unit->MaxHealth())
                return true;
        }
        return false;
    };
    ASSERT_TRUE(game.StepUntil(struck, 30)) << "the sides never met";
    EXPECT_GE(game.Now() - start, 5.0);
    EXPECT_EQ(root.stateMachine->currentState(), GameStates::Tutorial) << "nobody has held the pointer yet";
}

// The easier levels end too for a player who only waits, nobody left standing about for ever,
// and a player who only waits wins them.
class WaitingPlayerOnAnEasyLevel : public ::testing::TestWithParam<std::pair<int, bool>> {};

TEST_P(WaitingPlayerOnAnEasyLevel, EndsWithAResult) {
    E2eGame game(GetParam().first);
    const app::LevelOutcome outcome = game.Play(std::nullopt);
    EXPECT_TRUE(outcome.finished) << app::Describe(outcome);
    EXPECT_EQ(outcome.won, GetParam().second) << app::Describe(outcome);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, WaitingPlayerOnAnEasyLevel,
                         ::testing::Values(std::pair{1, true}, std::pair{2, true}, std::pair{3, true},
                                           std::pair{4, true}));

}  // namespace
}  // namespace e2e
