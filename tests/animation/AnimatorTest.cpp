/*
 * Checks an animator's float and trigger parameters against a small world whose clock moves only
 * when a test steps it. The fixture declares one float and two triggers, and the tests then set
 * and read them by name. Misuse shows up as warnings in the captured log, not as exceptions.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/log/CaptureLogSink.h"

namespace {

using namespace platform;

struct AnimatorFixture : ::testing::Test {
    CaptureLogSink log;
    ScopedLogSink scoped{log};
    World world;
    // Members are built in the order declared, so the log sink is in place before the world
    // exists, and the world before the animator made inside it.
    Animator& animator = world.CreateScene("Level").CreateObject("HeroSword").AddComponent<Animator>();

    void SetUp() override {
        animator.floatParameters = {"Speed"};
        animator.triggerParameters = {"Attack", "Die"};
    }
};

TEST_F(AnimatorFixture, FloatsKeepTheirValue) {
    EXPECT_EQ(animator.GetFloat("Speed"), 0);
    animator.SetFloat("Speed", 3.5f);
    EXPECT_EQ(animator.GetFloat("Speed"), 3.5f);
    animator.SetFloat("Speed", 0);
    EXPECT_EQ(animator.GetFloat("Speed"), 0);
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());
}

TEST_F(AnimatorFixture, TriggersCountWhenAndStayUntilConsumedOrReset) {
    EXPECT_FALSE(animator.LastTriggerTime("Attack"));
    world.Step(0.25f);
    animator.SetTrigger("Attack");
    world.Step(0.25f);
    animator.SetTrigger("Attack");
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
    EXPECT_EQ(animator.TriggerCount("Attack"), 2u);
    // Two steps of 0.25 put the clock at 0.5 for the second SetTrigger; the latest time is kept,
    // not the first.
    EXPECT_DOUBLE_EQ(*animator.LastTriggerTime("Attack"), 0.5);

    EXPECT_TRUE(animator.ConsumeTrigger("Attack"));
    EXPECT_FALSE(animator.ConsumeTrigger("Attack"));
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
    EXPECT_EQ(animator.TriggerCount("Attack"), 2u);  // consuming does not undo the count

    animator.SetTrigger("Die");
    animator.ResetTrigger("Die");
    EXPECT_FALSE(animator.IsTriggerSet("Die"));
    EXPECT_EQ(animator.TriggerCount("Die"), 1u);
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
}

TEST_F(AnimatorFixture, UndeclaredOrWrongKindDoesNothingAndWarnsOncePerName) {
    animator.SetFloat("Sped", 1);
    animator.SetFloat("Sped", 2);
    // Names match exactly, so the trailing space makes this an undeclared parameter.
    animator.SetTrigger("Attack ");
    animator.SetFloat("Attack", 1);  // a trigger, not a float
    animator.SetTrigger("Speed");    // a float, not a trigger
    EXPECT_EQ(animator.GetFloat("Sped"), 0);
    EXPECT_EQ(animator.GetFloat("Attack"), 0);
    EXPECT_FALSE(animator.IsTriggerSet("Speed"));
    EXPECT_EQ(animator.TriggerCount("Attack "), 0u);
    // Nine calls above misuse four names, reads included, and each name is reported once, in the
    // order first misused.
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{"Animator on 'HeroSword': parameter 'Sped' does not exist",
                                        "Animator on 'HeroSword': parameter 'Attack ' does not exist",
                                        "Animator on 'HeroSword': parameter 'Attack' is not a float",
                                        "Animator on 'HeroSword': parameter 'Speed' is not a trigger"}));
}

}  // namespace
