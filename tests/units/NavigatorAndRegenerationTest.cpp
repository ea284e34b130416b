/*
 * Covers what runs frame by frame beside the state machine: following a target, walking animation,
 * objects pinned to bones and healing over time. The tests set up a situation, step the world and
 * then read the result, since most effects appear only after a step. The healing tests set the
 * frame length themselves, so that seconds turn into known frame counts.
 */
#include "UnitFixture.h"
#include "units/HpRestoreSystem.h"

namespace unit_test {
namespace {

TEST_F(UnitFixture, FollowingReplansTowardsTheNewestTargetAndAPointWins) {
    Character& hero = MakeUnit("hero", {0, 0, 0});
    // Plain objects as targets: a unit's own agent would pin its transform.
    GameObject& a = scene.CreateObject("a");
    a.transform().SetPosition({5, 0, 0});
    GameObject& b = scene.CreateObject("b");
    b.transform().SetPosition({-5, 0, 0});
    CharacterNavigator& navigator = *hero.Navigator;

    navigator.SetTarget(&a.transform());
    navigator.SetTarget(&b.transform());
    EXPECT_TRUE(log.Contains("SET TARGET a"));
    EXPECT_TRUE(log.Contains("SET TARGET b"));
    // Moved after it became the target: the old place is 5 away and the new one about 9.4, so only
    // a fresh plan gives the distance checked below.
    b.transform().SetPosition({-5, 0, 8});
    world.Step();
    EXPECT_NEAR(hero.Agent->RemainingDistance(), math::Distance(hero.Position(), b.transform().position()),
                0.5f);

    navigator.SetDestination({0, 0, -6});
    // Would draw the hero along if following were still active; a set point has to end the
    // routine.
    b.transform().SetPosition({-5, 0, 12});
    world.StepFrames(3);
    EXPECT_FALSE(world.routines().IsRunning(navigator.followRoutine));

    log.Clear();
    navigator.SetTarget(nullptr);  // no line; the destination stays
    EXPECT_TRUE(log.Lines().empty());
    // Clearing the target must not clear the path to the point, which is still well ahead.
    EXPECT_GT(hero.Agent->RemainingDistance(), 1.0f);
}

TEST_F(UnitFixture, WalkingSpeedFeedsTheAnimatorAndBonesPinTheirObjects) {
    Character& hero = MakeUnit("hero", {0, 0, 0});
    auto& animations = hero.gameObject().AddComponent<CharacterAnimations>();
    animations.facade = &hero;
    world.Step();
    EXPECT_FLOAT_EQ(hero.Animator->GetFloat("Speed"), 0);
    hero.Navigator->SetDestination({0, 0, 10});
    world.StepFrames(30);
    EXPECT_GT(hero.Animator->GetFloat("Speed"), 0.5f);

    GameObject& bone = scene.CreateObject("bone");
    bone.transform().SetPosition({1, 2, 3});
    // Turned on purpose, so that a sword copying the rotation would no longer be at identity.
    bone.transform().SetEulerAngles({0, 90, 0});
    GameObject& sword = scene.CreateObject("sword");
    auto& pin = sword.AddComponent<BoneAttacher>();
    pin.Bone = &bone.transform();
    pin.SyncRotation = false;
    world.Step();
    EXPECT_EQ(sword.transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(sword.transform().rotation(), math::Identity());
}

TEST_F(UnitFixture, HealingStartsOnlyAfterTheQuietTimeAndStopsAtFullHealth) {
    Character& hero = MakeUnit("hero", {0, 0, 0});
    Character& enemy = MakeUnit("enemy", {4, 0, 0}, true);
    hero.Init();
    enemy.Init();
    GameObject& root = scene.CreateObject("root");
    auto& host = root.AddComponent<CharacterAnimations>();  // any component can host the routine
    auto system = HpRestoreSystem::Create();
    // A quarter second is exact in binary, so the times below are exact and the limit can be
    // tested on the frame itself.
    world.SetFixedDeltaTime(0.25f);
    // Waits 1 s after a hit, then heals 10 a second. Only the hero is listed.
    system->Init({&hero}, host, RestoreTuning{1.0f, 10.0f});

    world.StepFrames(4);  // t = 1.0
    hero.Hit(50, &enemy);
    EXPECT_FLOAT_EQ(system->lastAttackTime[0].second, 1.0f);
    world.StepFrames(4);  // t = 2.0: exactly the delay, no healing yet
    EXPECT_FLOAT_EQ(hero.Health(), 50);
    // The first frame past the delay heals 10 * 0.25 = 2.5.
    world.Step();  // t = 2.25
    EXPECT_FLOAT_EQ(hero.Health(), 52.5f);
    // Enough frames for 250 health where 47.5 is missing, so the stop at the maximum is really
    // reached.
    world.StepFrames(100);
    EXPECT_FLOAT_EQ(hero.Health(), 100);

    enemy.Hit(50, &hero);
    world.StepFrames(20);
    EXPECT_FLOAT_EQ(enemy.Health(), 50);  // not looked after
}

TEST_F(UnitFixture, HealingPerSecondDoesNotDependOnTheFrameRate) {
    for (float dt : {1.0f / 30.0f, 1.0f / 120.0f}) {
        World w;
        w.SetFixedDeltaTime(dt);
        Scene& s = w.CreateScene("s");
        GameObject& o = s.CreateObject("u");
        auto& unit = o.AddComponent<Character>();
        unit.SetHealth(10);
        unit.maxHealth = 100;
        auto system = HpRestoreSystem::Create();
        system->Init({&unit}, unit, RestoreTuning{0.0f, 20.0f});
        // Rounded, because the division may land just under a whole number and a plain cast would
        // drop a frame.
        const int frames = static_cast<int>(std::lround(1.0f / dt));
        w.StepFrames(frames);
        // One second at 20 a second takes 10 to 30. The tolerance is about 0.67 at 30 frames a
        // second and 0.17 at 120.
        EXPECT_NEAR(unit.Health(), 30.0f, 20.0f * dt + 1e-3f) << dt;  // within one frame's worth
    }
}

}  // namespace
}  // namespace unit_test
