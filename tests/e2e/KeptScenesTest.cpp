// A level started from the scenes an earlier start kept plays exactly as one started from its
// files read afresh: the same state after every frame, from the start to the result.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/StateHash.h"
#include "platform/scenes/ParsedScenes.h"
#include "tests/e2e/E2eGame.h"

namespace e2e {
namespace {

// The game's state right after the start and after every frame until the level is won or lost.
std::vector<std::uint64_t> PlayedStates(int level) {
    E2eGame game(level);
    GameRoot& root = game.Start();
    std::vector<std::uint64_t> hashes = {app::GameStateHash(game.world())};
    game.UsePointerFile(WinningScript(level));
    game.StepUntil(
        [&] {
            hashes.push_back(app::GameStateHash(game.world()));
            const GameStates state = root.stateMachine->currentState();
            return state == GameStates::Win || state == GameStates::Lose;
        },
        240);
    return hashes;
}

class KeptScenes : public ::testing::TestWithParam<int> {};

TEST_P(KeptScenes, PlayFrameForFrameAsScenesReadAfresh) {
    const int level = GetParam();
    platform::ForgetParsedScenes();
    const std::vector<std::uint64_t> afresh = PlayedStates(level);
    const std::vector<std::uint64_t> kept = PlayedStates(level);
    ASSERT_GT(afresh.size(), 60u);
    EXPECT_EQ(kept, afresh);
}

// One step; two steps with a bomber and a hostage on the frost pass; the two biggest levels.
INSTANTIATE_TEST_SUITE_P(Levels, KeptScenes, ::testing::Values(1, 8, 15, 20), LevelCaseName());

}  // namespace
}  // namespace e2e
