// The hint of a new idea: the first time level 6 (the hostage) is reached, its hint plays on the
// level's own hero and hostage, is kept in the progress store once drawn, goes at a press without
// holding up the battle, and is not shown again; runs with hints off show none.

#include <gtest/gtest.h>

#include "app/StateHash.h"
#include "game/IdeaHint.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/TextLabel.h"
#include "tests/e2e/E2eGame.h"
#include "ui/ScreenView.h"

namespace e2e {
namespace {

constexpr const char* kHostageText = "Carry a hero to the hostage to free it";

bool HintShows(E2eGame& game) {
    return screen_view::Read(game.world()).Says(kHostageText);
}

bool HandShows(E2eGame& game) {
    const IdeaHint* hint = game.world().FindFirstObjectOfType<IdeaHint>();
    return hint != nullptr && hint->hand && hint->hand->gameObject().activeInHierarchy();
}

class IdeaHints : public ::testing::Test {
protected:
    void TearDown() override { IdeaHint::SetHintsOn(true); }
};

TEST_F(IdeaHints, TheHostageHintShowsOnceOnTheLevelsOwnUnitsAndAPressDismissesIt) {
    E2eGame game(6);
    game.Start();
    // The hand comes in over the hero within a couple of seconds of the battle's start.
    ASSERT_TRUE(game.StepUntil([&] { return HandShows(game); }, 3.0));
    EXPECT_TRUE(HintShows(game));
    EXPECT_EQ(platform::Prefs::Instance().GetInt(IdeaHint::ShownKey("hostage"), 0), 1);
    // A press anywhere dismisses it.
    game.UsePointer("0 press 540 300\n0.1 release 540 300\n");
    game.StepUntil([] { return false; }, 0.3);
    EXPECT_FALSE(HintShows(game));
    EXPECT_FALSE(HandShows(game));
    game.StepUntil([] { return false; }, 3.0);
    EXPECT_FALSE(HintShows(game)) << "a dismissed hint does not come back in the level";
}

TEST_F(IdeaHints, AHintNeitherChangesTheBattleNorShowsAgainNorShowsWithHintsOff) {
    // The same level with and without its hint plays through the same states.
    std::vector<std::uint64_t> with, without;
    for (bool on : {true, false}) {
        IdeaHint::SetHintsOn(on);
        E2eGame game(6);
        game.Start();
        std::vector<std::uint64_t>& hashes = on ? with : without;
        bool shown = false;
        game.StepUntil(
            [&] {
                hashes.push_back(app::GameStateHash(game.world()));
                shown = shown || HintShows(game);
                return false;
            },
            6.0);
        EXPECT_EQ(shown, on) << (on ? "hints on" : "hints off");
    }
    EXPECT_EQ(with, without);

    // Kept in the store: a player who comes back to the level does not see it again.
    IdeaHint::SetHintsOn(true);
    E2eGame game(6);
    platform::Prefs::Instance().SetInt(IdeaHint::ShownKey("hostage"), 1);
    game.Start();
    EXPECT_FALSE(game.StepUntil([&] { return HintShows(game) || HandShows(game); }, 4.0));
}

}  // namespace
}  // namespace e2e
