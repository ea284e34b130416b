// Every level of the shipped catalogue is won by its pointer script, and the levels meant to
// punish a player who only waits are lost by one.

#include <gtest/gtest.h>

#include <filesystem>

#include "levels/GameSettings.h"
#include "levels/LevelsSettings.h"
#include "tests/e2e/E2eGame.h"

namespace e2e {
namespace {

// The levels of assets/Resources/Levels.asset; a level added there needs its script and this.
constexpr int kLevels = 11;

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

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryLevel, ::testing::Range(1, kLevels + 1));

TEST(Catalogue, HasAWinningScriptForEachLevel) {
    const int levels = CatalogueSize();
    EXPECT_EQ(levels, kLevels) << "every level of the catalogue is played above";
    for (int level = 1; level <= levels; ++level)
        EXPECT_TRUE(std::filesystem::exists(WinningScript(level))) << WinningScript(level);
    EXPECT_FALSE(std::filesystem::exists(WinningScript(levels + 1)))
        << "a script for a level that is not there";
}

class WaitingPlayer : public ::testing::TestWithParam<int> {};

TEST_P(WaitingPlayer, Loses) {
    E2eGame game(GetParam());
    const app::LevelOutcome outcome = game.Play(std::nullopt);
    EXPECT_TRUE(outcome.finished) << app::Describe(outcome);
    EXPECT_FALSE(outcome.won) << app::Describe(outcome);
    EXPECT_EQ(outcome.heroesLeft, 0);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, WaitingPlayer, ::testing::Values(5, 6, 7, 8, 9, 10, 11));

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
