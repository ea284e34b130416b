// The march from a cleared step to the next: formation, the three-step level, and the marches
// that find a hero carried or no hero at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/MarchFormation.h"
#include "tests/game/GameFixture.h"

namespace game_test {
namespace {

using Strings = std::vector<std::string>;

// --- formation -----------------------------------------------------------------------------------

struct FormationCase {
    int heroes;
    std::vector<Vector3> points;
};

class Formation : public ::testing::TestWithParam<FormationCase> {};

TEST_P(Formation, RowsOfFourWithOddRowsMirrored) {
    StepData step;
    step.LandingPosition = {10, 1, -20};  // L
    step.LandingHalfSize = {2, 0, 3};     // H
    const std::vector<Vector3> points = MarchFormation(GetParam().heroes, step);
    ASSERT_EQ(points.size(), GetParam().points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, GetParam().points[i].x, 1e-5f) << "hero " << i;
        EXPECT_EQ(points[i].y, GetParam().points[i].y) << "hero " << i;
        EXPECT_NEAR(points[i].z, GetParam().points[i].z, 1e-5f) << "hero " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heroes, Formation,
    ::testing::Values(
        FormationCase{0, {}},
        // One hero: R = 1, n = 1, at (L.x + H.x, L.y, L.z + H.z).
        FormationCase{1, {{12, 1, -17}}},
        // Row 0 of four: L.x + H.x, L.x + H.x/2, L.x, L.x - H.x/2.
        FormationCase{4, {{12, 1, -17}, {11, 1, -17}, {10, 1, -17}, {9, 1, -17}}},
        // Six: rows of four and two, dz = 2 H.z / 2 = 3; the odd row fills from L.x - H.x up.
        FormationCase{6, {{12, 1, -17}, {11, 1, -17}, {10, 1, -17}, {9, 1, -17}, {8, 1, -14}, {10, 1, -14}}},
        // Nine: three rows, dz = 2; row 2 is even again.
        FormationCase{9,
                      {{12, 1, -17},
                       {11, 1, -17},
                       {10, 1, -17},
                       {9, 1, -17},
                       {8, 1, -15},
                       {9, 1, -15},
                       {10, 1, -15},
                       {11, 1, -15},
                       {12, 1, -13}}}));

// --- marches in a level --------------------------------------------------------------------------

using StepMarch = GameFixture;

TEST_F(StepMarch, ThreeStepsMarchTwiceThenWinWithoutMoving) {
    Publish(2, Steps(3));  // steps at z 0, -15, -30; landings centred at z -4, -19, -34
    MakeMain();
    Character& left = MakeUnit("hero left", {-1, 0, -3});
    Character& right = MakeUnit("hero right", {1, 0, -3});
    Character& first = MakeUnit("enemy 1", {0, 0, -10}, true);
    Character& second = MakeUnit("enemy 2", {0, 0, -22}, true);
    Character& third = MakeUnit("enemy 3", {0, 0, -36}, true);
    world.Step();
    ASSERT_EQ(State(), GameStates::Game);

    const std::vector<StepData> steps = Steps(3);
    Character* enemies[] = {&first, &second, &third};
    for (int step = 1; step <= 2; ++step) {
        Kill(*enemies[step - 1]);
        world.Step();
        ASSERT_EQ(State(), GameStates::StepCompleted);
        EXPECT_EQ(root->CurrentStep(), step);
        EXPECT_EQ(enemies[step]->CurrentState(), UnitState::Default) << "woken only when the heroes arrive";

        // The heroes set off after half a second, all from the cleared step's exit.
        ASSERT_TRUE(StepUntil([&] { return left.CurrentState() == UnitState::NextStepMoving; }, 40));
        EXPECT_GE(world.clock().time, 0.5);
        EXPECT_EQ(right.CurrentState(), UnitState::NextStepMoving);
        EXPECT_LT(math::Distance(left.Position(), steps[static_cast<std::size_t>(step - 1)].ExitPosition),
                  0.5f);

        // The battle begins when the first of them arrives.
        ASSERT_TRUE(StepUntil([&] { return State() == GameStates::Game; }));
        EXPECT_TRUE(left.CurrentState() == UnitState::Idle || right.CurrentState() == UnitState::Idle);
        const auto& units = root->Characters();
        ASSERT_EQ(units.size(), 3u);
        EXPECT_EQ(units[0].Get(), &left);
        EXPECT_EQ(units[1].Get(), &right);
        EXPECT_EQ(units[2].Get(), enemies[step]);
        EXPECT_EQ(enemies[step]->CurrentState(), UnitState::Idle);
        EXPECT_EQ(UnitRoster::Of(world).Characters.size(), 3u);

        // In the landing area's front row: left (first in order) at L.x + H.x, right at L.x.
        ASSERT_TRUE(StepUntil([&] { return right.CurrentState() == UnitState::Idle; }));
        const StepData& landing = steps[static_cast<std::size_t>(step)];
        const float frontZ = landing.LandingPosition.z + landing.LandingHalfSize.z;
        EXPECT_LT(math::Distance(left.Position(), Vector3(3, 0, frontZ)), 0.5f);
        EXPECT_LT(math::Distance(right.Position(), Vector3(0, 0, frontZ)), 0.5f);
        // The camera has glided to the step's height by now.
        ASSERT_TRUE(StepUntil([&] { return camera->transform().position().y == landing.cameraZ; }, 60));
    }

    const Vector3 leftAt = left.Position();
    const Vector3 cameraAt = camera->transform().position();
    Kill(third);
    world.Step();
    EXPECT_EQ(State(), GameStates::Win);
    EXPECT_EQ(root->CurrentStep(), 3);
    world.StepFrames(60);
    EXPECT_EQ(left.CurrentState(), UnitState::Idle);
    EXPECT_LT(math::Distance(left.Position(), leftAt), 0.05f);
    EXPECT_EQ(camera->transform().position(), cameraAt);
    EXPECT_EQ(StatesEntered(), (Strings{"Loading", "Game", "StepCompleted", "Game", "StepCompleted", "Game",
                                        "StepCompleted", "Win"}));
    EXPECT_EQ(LogLinesContaining("trigger is not configured"), 0) << "no watch fired into a later state";
}

TEST_F(StepMarch, NoHeroLeftGoesStraightOnAndTheWatcherEndsTheLevel) {
    Publish(2, Steps(2));
    MakeMain();
    Character& hero = MakeUnit("hero", {0, 0, -3});
    Character& first = MakeUnit("enemy 1", {0, 0, -10}, true);
    Character& second = MakeUnit("enemy 2", {0, 0, -22}, true);
    world.Step();

    // The last enemy and the last hero fall in the same frame: the step counts as cleared.
    Kill(first);
    Kill(hero);
    world.Step();
    ASSERT_EQ(State(), GameStates::StepCompleted);

    ASSERT_TRUE(StepUntil([&] { return State() != GameStates::StepCompleted; }, 40));
    ASSERT_EQ(State(), GameStates::Game);
    world.Step();
    EXPECT_EQ(State(), GameStates::Lose);
    EXPECT_EQ(second.CurrentState(), UnitState::Idle) << "the new step was built and woken";
    ASSERT_EQ(root->Characters().size(), 1u);
    EXPECT_EQ(root->Characters()[0].Get(), &second);
}

TEST_F(StepMarch, HeroCarriedByTheHandStaysInPlayWithoutMarching) {
    Publish(2, Steps(2));
    MakeMain();
    Character& carried = MakeUnit("carried", {-1, 0, -3});
    Character& walker = MakeUnit("walker", {1, 0, -3});
    Character& first = MakeUnit("enemy 1", {0, 0, -10}, true);
    MakeUnit("enemy 2", {0, 0, -22}, true);
    world.Step();
    carried.Fire(UnitTrigger::GodStart);
    ASSERT_EQ(carried.CurrentState(), UnitState::Flying);
    const Vector3 carriedAt = carried.Position();

    Kill(first);
    ASSERT_TRUE(StepUntil([&] { return State() == GameStates::Game && root->CurrentStep() == 1; }));
    EXPECT_EQ(carried.CurrentState(), UnitState::Flying);
    EXPECT_EQ(carried.Position(), carriedAt);
    EXPECT_TRUE(Contains(root->Characters(), carried));
    EXPECT_TRUE(Contains(root->Characters(), walker));
    EXPECT_FALSE(Contains(root->Characters(), first));
}

TEST_F(StepMarch, RestartDuringTheMarchEndsItWithTheLevel) {
    Publish(2, Steps(2));
    MakeMain();
    MakeUnit("hero", {0, 0, -3});
    Character& first = MakeUnit("enemy 1", {0, 0, -10}, true);
    MakeUnit("enemy 2", {0, 0, -22}, true);
    world.Step();
    Kill(first);
    world.Step();
    ASSERT_EQ(State(), GameStates::StepCompleted);

    root->Restart();
    world.Step();  // "Loading" replaces the level at the end of this frame
    ASSERT_EQ(world.FindScene("Level_1"), nullptr);
    world.StepFrames(60);  // the march's wait would have ended by now
    EXPECT_EQ(LogLinesContaining("Unhandled task error"), 0);
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty()) << log.Lines(LogLevel::Warning)[0];
}

}  // namespace
}  // namespace game_test
