// The per-frame battlefield checks find each kind of unsound state and stay quiet in a sound
// fight. The fight fixture has a rock at (-3, 1, -7), 3 x 2 x 1.5.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/behaviours/FightScene.h"
#include "tools/checks/BattlefieldChecks.h"

namespace {

using behaviour_test::FightScene;
using platform::Vector3;

bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& problem : problems) {
        if (problem.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Holds a unit still at a place: its agent no longer writes the transform.
void Pin(Character& unit, const Vector3& at) {
    unit.Agent->SetEnabled(false);
    unit.transform().SetPosition(at);
}

TEST(BattlefieldChecks, ASoundFightReportsNothing) {
    FightScene fight;
    BattlefieldChecks checks(fight.world());
    for (int frame = 0; frame < 600; ++frame) {
        fight.world().Step();
        const auto problems = checks.AfterFrame();
        ASSERT_TRUE(problems.empty()) << "frame " << frame << ": " << problems.front();
    }
}

TEST(BattlefieldChecks, EachUnsoundStateIsNamed) {
    struct Case {
        const char* name;
        void (*spoil)(Character& unit);
        const char* expected;
    };
    const Case cases[] = {
        {"inside the rock",
         [](Character& u) {
             Pin(u, {-3, 0, -7});
         },
         "stands inside obstacle 'Rock'"},
        {"off the mesh",
         [](Character& u) {
             Pin(u, {0, 0, -60});
         },
         "is off the navigation mesh"},
        {"under the floor",
         [](Character& u) {
             Pin(u, {0, -3, 0});
         },
         "is off the navigation mesh"},
        {"NaN",
         [](Character& u) {
             Pin(u, {NAN, 0, 0});
         },
         "non-finite position"},
        {"over-healed", [](Character& u) { u.SetHealth(u.MaxHealth() + 1); }, "has health"},
        {"alive without health", [](Character& u) { u.SetHealth(0); }, "has health"},
    };
    for (const Case& c : cases) {
        FightScene fight;
        BattlefieldChecks checks(fight.world());
        Character& unit = *fight.Units().front();
        c.spoil(unit);
        fight.world().Step();
        const auto problems = checks.AfterFrame();
        EXPECT_TRUE(Mentions(problems, c.expected)) << c.name << ": " << ::testing::PrintToString(problems);
        EXPECT_TRUE(Mentions(problems, unit.gameObject().name)) << c.name;
    }
}

TEST(BattlefieldChecks, ADeadHeroStillHealingIsSound) {
    FightScene fight;
    BattlefieldChecks checks(fight.world());
    Character& unit = *fight.Units().front();
    unit.Hit(unit.MaxHealth() + 10, nullptr);
    fight.world().Step();
    ASSERT_EQ(unit.CurrentState(), UnitState::Death);
    // The heroes' regeneration goes on raising a dead hero's health.
    unit.SetHealth(unit.MaxHealth() * 0.5f);
    fight.world().Step();
    EXPECT_FALSE(Mentions(checks.AfterFrame(), "has health"));
    unit.SetHealth(unit.MaxHealth() + 1);
    fight.world().Step();
    EXPECT_TRUE(Mentions(checks.AfterFrame(), "has health"));
}

TEST(BattlefieldChecks, TwoUnitsOnOnePointCountOnlyAfterTheGrace) {
    FightScene fight;
    BattlefieldChecks checks(fight.world());
    Character& a = *fight.Units()[0];
    Character& b = *fight.Units()[1];
    Pin(a, {2, 0, 3});
    Pin(b, {2.1f, 0, 3});
    // A unit standing on the rock's top is not inside it, nor a unit just beside it.
    EXPECT_FALSE(checks.IsInsideObstacle({-3, 2, -7}));
    EXPECT_FALSE(checks.IsInsideObstacle({-3, 0, -7.8f}));
    for (int frame = 0; frame < 54; ++frame) {  // 0.9 s
        fight.world().Step();
        EXPECT_FALSE(Mentions(checks.AfterFrame(), "have shared the point")) << "frame " << frame;
    }
    for (int frame = 0; frame < 12; ++frame)
        fight.world().Step(), checks.AfterFrame();
    fight.world().Step();
    EXPECT_TRUE(Mentions(checks.AfterFrame(), "have shared the point"));
    // Moved apart, the count starts again.
    Pin(b, {3, 0, 3});
    fight.world().Step();
    EXPECT_FALSE(Mentions(checks.AfterFrame(), "have shared the point"));
}

}  // namespace
