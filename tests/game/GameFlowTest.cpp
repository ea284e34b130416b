// The life of one level: start-up, the units of the first step, the label, the win and the loss
// with their result window, and the finish report with the reload.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/game/GameFixture.h"

namespace game_test {
namespace {

using Strings = std::vector<std::string>;

// --- start-up ------------------------------------------------------------------------------------

struct StartCase {
    int level;
    Strings states;  // entered within the first frame
    bool overlayShown;
    int levelNumber;  // catalogue position reported (two entries)
    // Counts the passes through the catalogue, from 1. With two entries, level 7 gives position (7
    // - 1) % 2 + 1 = 1 and loop (7 - 1) / 2 + 1 = 4.
    int loop;
    std::string label;
};

class StartUp : public GameFixture, public ::testing::WithParamInterface<StartCase> {};

// The overlay goes with level 1 itself, not with the first catalogue entry: level 7 plays entry 1
// as well, yet passes from Loading straight to Game.
TEST_P(StartUp, GoesThroughTheStartOverlayOnlyOnTheFirstLevelAndReportsTheStart) {
    const StartCase& c = GetParam();
    Publish(c.level, Steps(2));
    // Has to be stored before the step that starts the level. The event then carries 12 and the
    // store ends at 13, which pins the order: report first, raise afterwards.
    PlayerData::Instance().SetLevelCount(12);
    MakeMain();
    MakeUnit("hero", {0, 0, -3});

    // A single frame covers the whole start-up: Loading, the label, the event and the move on to
    // Tutorial or Game.
    world.Step();
    EXPECT_EQ(StatesEntered(), c.states);
    EXPECT_EQ(overlay->activeSelf(), c.overlayShown);
    EXPECT_EQ(levelLabel->text, c.label);

    const auto starts = SentEvents("level_start");
    // Asserted rather than expected, because the lines below index starts[0].
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(Param(starts[0], "level_number"), c.levelNumber);
    EXPECT_EQ(Param(starts[0], "level_name"), c.levelNumber == 1 ? "Level_1" : "Level_2");
    EXPECT_EQ(Param(starts[0], "level_count"), 12) << "the count before this start";
    // The level keeps growing while level_number wraps round the catalogue, so in the last case
    // the two are 7 and 1.
    EXPECT_EQ(Param(starts[0], "level"), c.level);
    EXPECT_EQ(Param(starts[0], "level_loop"), c.loop);
    EXPECT_EQ(Param(starts[0], "level_random"), 0);
    EXPECT_EQ(PlayerData::Instance().LevelCount(), 13);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), c.level) << "starting changes no progress";
}

INSTANTIATE_TEST_SUITE_P(Levels, StartUp,
                         ::testing::Values(StartCase{1, {"Loading", "Tutorial"}, true, 1, 1, "LEVEL 1"},
                                           StartCase{2, {"Loading", "Game"}, false, 2, 1, "LEVEL 2"},
                                           StartCase{7, {"Loading", "Game"}, false, 1, 4, "LEVEL 7"}));

struct LabelCase {
    std::string written;
    std::string shown;
};

class LevelLabelText : public GameFixture, public ::testing::WithParamInterface<LabelCase> {};

// Each {0} is replaced, not just the first, and a text without the placeholder is shown unchanged.
TEST_P(LevelLabelText, PlaceholderTakesTheLevelNumber) {
    Publish(3, Steps(1));
    // The text must be on the label before the step, since start-up takes it as the format and
    // writes the result back over it.
    MakeMain(GetParam().written);
    world.Step();
    EXPECT_EQ(levelLabel->text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Formats, LevelLabelText,
                         ::testing::Values(LabelCase{"LEVEL {0}", "LEVEL 3"}, LabelCase{"Level", "Level"},
                                           LabelCase{"{0} / {0}", "3 / 3"}, LabelCase{"", ""}));

// --- the first step's units -----------------------------------------------------------------------

using GameFlow = GameFixture;

// Both ends of the range are open: with this step at z 0 and the next at -15, a unit belongs to it
// when -15 < z < 0. So -0.01 and -14.99 are in, while 0 and -15 are out.
TEST_F(GameFlow, FirstStepTakesTheUnitsStrictlyInsideItsDepthRangeAndWakesOnlyThem) {
    Publish(2, Steps(3));  // steps at z 0, -15, -30
    MakeMain();
    Character& onOwnBoundary = MakeUnit("on z 0", {0, 0, 0}, true);
    Character& justInside = MakeUnit("just inside", {0, 0, -0.01f}, true);
    Character& hero = MakeUnit("hero", {1, 0, -3});
    Character& deepInside = MakeUnit("deep inside", {0, 0, -14.99f}, true);
    Character& onNextBoundary = MakeUnit("on z -15", {0, 0, -15}, true);
    Character& laterStep = MakeUnit("later step", {0, 0, -20}, true);

    world.Step();
    ASSERT_EQ(State(), GameStates::Game);
    const auto& units = root->Characters();
    // Stops the test on a wrong count, as the indexing below would otherwise read past the end of
    // the list.
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].Get(), &justInside);  // in scene order
    EXPECT_EQ(units[1].Get(), &hero);
    EXPECT_EQ(units[2].Get(), &deepInside);
    EXPECT_EQ(hero.CurrentState(), UnitState::Idle);
    // Units outside the range stay in the scene but must not be initialised. They keep the Default
    // state, whereas a woken unit such as the hero is already Idle after the same frame.
    for (Character* outside : {&onOwnBoundary, &onNextBoundary, &laterStep}) {
        EXPECT_EQ(outside->CurrentState(), UnitState::Default) << outside->gameObject().name;
        EXPECT_FALSE(outside->isInited) << outside->gameObject().name;
    }
    EXPECT_EQ(UnitRoster::Of(world).Characters.size(), 3u) << "the behaviours read the same list";

    // Only the height changes, at once.
    EXPECT_EQ(camera->transform().position(), Vector3(0, 10, 6));
}

// The last step has no following step to close its range, so there is no lower limit and even z
// -1000 counts.
TEST_F(GameFlow, OneStepLevelTakesEveryUnitBelowItsDepth) {
    Publish(2, Steps(1));
    MakeMain();
    MakeUnit("hero", {0, 0, -3});
    MakeUnit("far away", {0, 0, -1000}, true);
    world.Step();
    EXPECT_EQ(root->Characters().size(), 2u);
}

// --- win and loss --------------------------------------------------------------------------------

TEST_F(GameFlow, WinRaisesTheStoredLevelAfterTheDelayThenOpensTheWindow) {
    Publish(2, Steps(1));
    MakeMain();
    MakeUnit("hero", {0, 0, -3});
    Character& enemy = MakeUnit("enemy", {0, 0, -10}, true);
    world.Step();
    ASSERT_EQ(State(), GameStates::Game);

    // This is the only enemy, so its death clears the step, and with it the level, which has no
    // other step.
    Kill(enemy);
    EXPECT_EQ(State(), GameStates::Game) << "the watcher looks at the next frame, not at the hit";
    world.Step();
    EXPECT_EQ(State(), GameStates::Win);
    // StepCompleted and Win are both entered within that one frame. State() can only show the last
    // of them, so the recorded list is needed to see the one passed through.
    EXPECT_EQ(StatesEntered(), (Strings{"Loading", "Game", "StepCompleted", "Win"}));
    // The delay is measured from the end of the frame that entered Win, not from the kill.
    const double wonAt = world.clock().time;

    // Nothing happens until the delay has passed; then the level is raised and the window opens
    // in the same frame.
    while (PlayerData::Instance().CurrentLevel() == 2) {
        EXPECT_FALSE(window->gameObject().activeSelf());
        EXPECT_TRUE(gameUI->activeSelf());
        // Also the way out of the loop: if the level were never raised, the loop would run for
        // ever without this assertion.
        ASSERT_LT(world.clock().time - wonAt, kDelayBeforeWinScreen + 0.1);
        world.Step();
    }
    // The clock is a sum of frame times, so a tiny rounding shortfall is allowed.
    EXPECT_GE(world.clock().time - wonAt, kDelayBeforeWinScreen - 1e-4);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 3);
    // No step is taken after the loop ends, so these checks see the very frame that raised the
    // level.
    EXPECT_TRUE(window->gameObject().activeSelf());
    EXPECT_FALSE(gameUI->activeSelf());
    EXPECT_TRUE(winPart->activeSelf());
    EXPECT_FALSE(losePart->activeSelf());
    EXPECT_EQ(header->text, "Level\ncompleted");
}

// Raised by one at every start and win, the stored counters stop at the largest number instead
// of wrapping round to a negative level.
TEST_F(GameFlow, CountersAtTheLargestNumberStayThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    Publish(2, Steps(1));
    // Must follow Publish(), which stores its own level, here 2, as the current one.
    PlayerData::Instance().SetCurrentLevel(kMax);
    PlayerData::Instance().SetLevelCount(kMax);
    MakeMain();
    MakeUnit("hero", {0, 0, -3});
    Character& enemy = MakeUnit("enemy", {0, 0, -10}, true);
    world.Step();
    EXPECT_EQ(PlayerData::Instance().LevelCount(), kMax);

    Kill(enemy);
    for (int frame = 0; frame < 200 && !window->gameObject().activeSelf(); ++frame)
        world.Step();
    // The loop above waits for the window, because the level cannot show that the delay is over
    // when it stays at kMax. The loop also ends after 200 frames, so this check tells an opened
    // window from a timeout.
    EXPECT_TRUE(window->gameObject().activeSelf());
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), kMax);
    EXPECT_EQ(PlayerData::Instance().LevelCount(), kMax);
}

TEST_F(GameFlow, LossOpensTheWindowAfterTheSameDelayAndKeepsTheProgress) {
    Publish(2, Steps(1));
    MakeMain();
    Character& hero = MakeUnit("hero", {0, 0, -3});
    MakeUnit("enemy", {0, 0, -10}, true);
    world.Step();
    // The hero is the only unit on its side, so its death alone decides the level while the enemy
    // still stands.
    Kill(hero);
    world.Step();
    EXPECT_EQ(State(), GameStates::Lose);

    // The 70 frames are only an upper limit; the wait ends in the first frame that shows the
    // window.
    ASSERT_TRUE(StepUntil([&] { return window->gameObject().activeSelf(); }, 70));
    EXPECT_FALSE(gameUI->activeSelf());
    EXPECT_FALSE(winPart->activeSelf());
    EXPECT_TRUE(losePart->activeSelf());
    EXPECT_EQ(header->text, "Level\nfailed");
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 2);
}

// --- finish and reload ---------------------------------------------------------------------------

TEST_F(GameFlow, ButtonPressedTwiceReportsTheFinishOnceAndReloadsOnce) {
    Publish(2, Steps(1));
    MakeMain();
    MakeUnit("hero", {0, 0, -3});
    Character& enemy = MakeUnit("enemy", {0, 0, -10}, true);
    world.Step();
    Kill(enemy);
    ASSERT_TRUE(StepUntil([&] { return window->gameObject().activeSelf(); }, 80));

    nextButton->Click();
    // No frame passes between the clicks, so the second one arrives when the state is already
    // RestartState and must change nothing.
    nextButton->Click();
    EXPECT_EQ(State(), GameStates::RestartState);
    const auto finishes = SentEvents("level_finish");
    ASSERT_EQ(finishes.size(), 1u);
    // By now the win has raised the stored level to 3, so the report has to use the level
    // remembered from the start.
    EXPECT_EQ(Param(finishes[0], "level"), 2) << "the level just played, not the raised progress";
    // Unlike level_start, which carries the count before the raise, the finish carries the count
    // after it.
    EXPECT_EQ(Param(finishes[0], "level_count"), PlayerData::Instance().LevelCount());
    EXPECT_EQ(Param(finishes[0], "result")["name"], "win");
    EXPECT_EQ(Param(finishes[0], "progress"), 100);
    EXPECT_EQ(Param(finishes[0], "continue"), nullptr);

    world.Step();  // the reload happens at the end of the frame
    Strings scenes;
    for (Scene* scene : world.Scenes()) {
        // The world's persistent scene outlives the reload, so it is left out of the comparison.
        if (scene->name() != World::kPersistentSceneName)
            scenes.push_back(scene->name());
    }
    // Comparing the whole list shows two things: the scenes of the played level are gone, and
    // "Loading" was loaded once, not once for each click.
    EXPECT_EQ(scenes, Strings{"Loading"});
    EXPECT_EQ(world.FindScene("Loading")->roots().size(), 1u);
}

TEST_F(GameFlow, RestartDuringTheBattleReportsALossWithWholeSecondsTruncated) {
    Publish(2, Steps(1));
    MakeMain();
    MakeUnit("hero", {0, 0, -3});
    MakeUnit("enemy", {0, 0, -10}, true);
    world.Step(0.1f);  // the level starts at 0.1 s
    // The clock now reads about 60 s, but the level has lasted 59.9 s. Truncation gives 59;
    // rounding would give 60, and so could counting from the clock's zero.
    world.Step(59.9f);
    ASSERT_EQ(State(), GameStates::Game);

    // Called with both sides still alive, so neither Win nor Lose has been entered and the report
    // falls back to a loss.
    root->Restart();
    EXPECT_EQ(State(), GameStates::RestartState);
    const auto finishes = SentEvents("level_finish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(Param(finishes[0], "time"), 59);
    EXPECT_EQ(Param(finishes[0], "result")["name"], "lose");
    EXPECT_EQ(Param(finishes[0], "progress"), 1);
}

}  // namespace
}  // namespace game_test
