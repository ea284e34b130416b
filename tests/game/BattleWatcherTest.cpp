// The watcher of a step's battle: who counts as fighting on each side, and watches that end
// silently when the battle ends another way.

#include <gtest/gtest.h>

#include "tests/game/GameFixture.h"

namespace game_test {
namespace {

using BattleWatcher = GameFixture;

TEST_F(BattleWatcher, CarriedHeroIsNeitherHitNorCountedOut) {
    Publish(2, Steps(1));
    MakeMain();
    Character& carried = MakeUnit("carried", {-1, 0, -3});
    Character& grounded = MakeUnit("grounded", {1, 0, -3});
    MakeUnit("enemy", {0, 0, -10}, true);
    world.Step();

    carried.Fire(UnitTrigger::GodStart);
    EXPECT_FALSE(carried.Hit(1000, nullptr)) << "a unit in the air cannot be hit";
    Kill(grounded);
    world.StepFrames(10);
    EXPECT_EQ(State(), GameStates::Game) << "the hero in the hand still fights";

    carried.Fire(UnitTrigger::GodStop);
    world.StepFrames(10);
    EXPECT_EQ(State(), GameStates::Game);
    EXPECT_EQ(carried.Health(), carried.MaxHealth());

    Kill(carried);
    world.Step();
    EXPECT_EQ(State(), GameStates::Lose);
}

TEST_F(BattleWatcher, WaitingHostageDoesNotKeepTheLevelGoingButAFreedOneDoes) {
    Publish(2, Steps(1));
    MakeMain();
    Character& hero = MakeUnit("hero", {0, 0, -3});
    Character& waiting = MakeUnit("waiting hostage", {2, 0, -8}, false, true);
    Character& freed = MakeUnit("freed hostage", {-2, 0, -8}, false, true);
    MakeUnit("enemy", {0, 0, -10}, true);
    world.Step();
    ASSERT_EQ(waiting.CurrentState(), UnitState::Hostage);
    freed.Fire(UnitTrigger::HostageRemove);
    ASSERT_EQ(freed.CurrentState(), UnitState::Idle);

    Kill(hero);
    world.StepFrames(5);
    EXPECT_EQ(State(), GameStates::Game) << "the freed hostage fights on";

    Kill(freed);
    world.Step();
    EXPECT_EQ(State(), GameStates::Lose) << "a hostage still waiting does not count";
}

TEST_F(BattleWatcher, HeroesDyingDuringTheMarchAreWatchedOnlyByTheNextBattle) {
    Publish(2, Steps(2));
    MakeMain();
    Character& left = MakeUnit("hero left", {-1, 0, -3});
    Character& right = MakeUnit("hero right", {1, 0, -3});
    Character& first = MakeUnit("enemy 1", {0, 0, -10}, true);
    MakeUnit("enemy 2", {0, 0, -22}, true);
    world.Step();
    Kill(first);
    world.Step();
    ASSERT_EQ(State(), GameStates::StepCompleted);

    // Both die before they set off: the first step's players' watch was cancelled with Game.
    Kill(left);
    Kill(right);
    world.StepFrames(10);
    EXPECT_EQ(State(), GameStates::StepCompleted);
    EXPECT_EQ(LogLinesContaining("'PlayerDies' trigger is not configured"), 0);

    // The next entry into Game watches the new step's list, which has no hero.
    ASSERT_TRUE(StepUntil([&] { return State() != GameStates::StepCompleted; }, 40));
    ASSERT_EQ(State(), GameStates::Game);
    world.Step();
    EXPECT_EQ(State(), GameStates::Lose);
    EXPECT_EQ(LogLinesContaining("trigger is not configured"), 0);
}

}  // namespace
}  // namespace game_test
