// The approach watch, the attack loop with its cooldown and turn, melee strikes, and shots with
// their pooled bullets.

#include "BehaviourFixture.h"

namespace behaviour_test {
namespace {

using Fixture = BehaviourFixture;

float Distance(const Character& a, const Character& b) {
    return math::Distance(a.Position(), b.Position());
}

// A target that takes hits and stays put: it never moves and never strikes back.
Character& Dummy(Character& unit) {
    // Used on a fresh unit before its Init, so these values are in place when the unit starts to
    // act.
    unit.moveSpeed = 0;
    // A strike needs the clock to pass the cooldown, which no test here runs long enough to reach.
    unit.attackCountdown = 1e9f;
    // Enough to outlast the hits of a test, yet below 2^20, where a float still resolves
    // sixteenths: results such as 1e6 - 10 or 1e6 - 7 are exact and can be compared for equality.
    unit.maxHealth = 1e6f;
    return unit;
}

// Capacity counts the bullets out as well as those waiting, so the difference is the number out.
// The pool does not exist until the first shot, hence the zero for a shooter that has not fired
// yet.
int BulletsInFlight(const RangeAttackStateController& shooter) {
    return shooter.pool ? shooter.pool->Capacity() - shooter.pool->InactiveCount() : 0;
}

// --- approach ------------------------------------------------------------------------------------

TEST_F(Fixture, ApproachSwitchesToAttackInTheFrameAfterTheTargetComesInRange) {
    BuildNavMesh();
    Character& enemy = Dummy(MakeUnit("enemy", {0, 0, -10}, kMeleeEnemy));
    Character& hero = MakeUnit("hero", {0, 0, 0});
    enemy.Init();
    hero.Init();
    ASSERT_EQ(hero.CurrentState(), UnitState::Moving);

    // The watch runs in every frame's routine phase, before the agents move; so the unit attacks
    // in the first frame that starts with its target within range.
    bool inRangeAtLastFrameEnd = false;
    // Each pass compares the state after a step with the range measured at the end of the step
    // before. The loop also ends when the frames run out, which the last expectation of the test
    // catches.
    for (int frame = 0; frame < 600 && hero.CurrentState() == UnitState::Moving; ++frame) {
        world.Step();
        if (hero.CurrentState() == UnitState::Attack) {
            EXPECT_TRUE(inRangeAtLastFrameEnd) << "frame " << frame;
        } else {
            EXPECT_FALSE(inRangeAtLastFrameEnd) << "frame " << frame << ": in range, still moving";
        }
        // Measured after the agents have moved, so it is the distance the next frame's watch will
        // find.
        inRangeAtLastFrameEnd = Distance(hero, enemy) <= hero.attackRange;
    }
    EXPECT_EQ(hero.CurrentState(), UnitState::Attack);
}

TEST_F(Fixture, ATargetAlreadyInRangeIsAttackedInsideTheSameFire) {
    BuildNavMesh();
    Character& enemy = Dummy(MakeUnit("enemy", {0, 0, 1.5f}, kMeleeEnemy));
    Character& hero = MakeUnit("hero", {0, 0, 0});
    enemy.Init();
    hero.Init();
    // No frame has been stepped yet: the search, the choice of target and the passage through
    // Moving to Attack all ran inside Init.
    EXPECT_EQ(hero.CurrentState(), UnitState::Attack);

    enemy.transform().SetPosition({0, 0, 2.5f});  // steps out of range
    enemy.Agent->SetEnabled(false);               // and stays there
    world.Step();
    EXPECT_EQ(hero.CurrentState(), UnitState::Moving);
}

// --- the attack loop -------------------------------------------------------------------------------

TEST_F(Fixture, TheFirstStrikeWaitsUntilTheClockExceedsTheCooldown) {
    BuildNavMesh();
    Character& enemy = Dummy(MakeUnit("enemy", {1, 0, 0}, kMeleeEnemy));
    Character& hero = MakeUnit("hero", {0, 0, 0});
    hero.attackCountdown = 0.5f;
    hero.damage = 10;
    enemy.Init();
    hero.Init();
    ASSERT_EQ(hero.CurrentState(), UnitState::Attack);

    // Frames of 1/8 s add up exactly: the clock reads 0.5 after four of them.
    std::vector<float> healthAfterFrame;
    for (int frame = 1; frame <= 10; ++frame) {
        // The clock is at 0.125 times the frame number. Frame 4 gives 0.5, which only equals the
        // cooldown; frame 5 gives 0.625 and strikes. Frame 9 gives 1.125, again exactly 0.5 later,
        // so the second strike falls in frame 10 at 1.25.
        world.Step(0.125f);
        healthAfterFrame.push_back(enemy.Health());
    }
    const float f = 1e6f;
    EXPECT_EQ(healthAfterFrame,
              (std::vector<float>{f, f, f, f, f - 10, f - 10, f - 10, f - 10, f - 10, f - 20}))
        << "not at 0.5 (equal is not enough), at 0.625; the next once 0.5 more has strictly passed";
    EXPECT_EQ(hero.Animator->TriggerCount("Attack"), 2u);
    EXPECT_FLOAT_EQ(Controller<MeleeAttackStateController>(hero).lastTimeAttack, 1.25f);
}

TEST_F(Fixture, TheCooldownCarriesOverWhenTheUnitComesBackToAttack) {
    BuildNavMesh();
    Character& enemy = Dummy(MakeUnit("enemy", {1, 0, 0}, kMeleeEnemy));
    Character& hero = MakeUnit("hero", {0, 0, 0});
    hero.attackCountdown = 0.5f;
    enemy.Init();
    hero.Init();
    for (int frame = 0; frame < 5; ++frame)
        world.Step(0.125f);
    ASSERT_EQ(hero.Animator->TriggerCount("Attack"), 1u);  // struck at 0.625

    // Leaving and entering Attack must keep the time of the last strike. Were it back at zero, the
    // very next frame, at 0.75, would already exceed the cooldown and strike.
    hero.Fire(UnitTrigger::TargetWentAway);  // out and straight back in: still in range
    ASSERT_EQ(hero.CurrentState(), UnitState::Attack);
    for (int frame = 0; frame < 4; ++frame)
        world.Step(0.125f);
    EXPECT_EQ(hero.Animator->TriggerCount("Attack"), 1u) << "1.125 is only 0.5 after the strike";
    world.Step(0.125f);
    EXPECT_EQ(hero.Animator->TriggerCount("Attack"), 2u);
}

TEST_F(Fixture, FacingTheTargetTurnsOnlyTheHeading) {
    BuildNavMesh();
    // A ranged search has no height filter, so the target may stand above.
    Character& enemy = Dummy(MakeUnit("enemy", {2, 2, 2}, kMeleeEnemy));
    Character& hero = MakeUnit("hero", {0, 0, 0}, {false, Search::Range, Strike::Melee});
    // The target is sqrt(4 + 4 + 4), about 3.46, away, since range counts height too.
    hero.attackRange = 4;
    enemy.Init();
    hero.Init();
    ASSERT_EQ(hero.CurrentState(), UnitState::Attack);
    // Equal offsets in x and z give a heading of 45 degrees. The target is also 2 higher, so
    // looking straight at it would pitch the unit by about 35 degrees; the zero x angle shows that
    // the height is left out.
    const Vector3 euler = hero.transform().eulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-3);
    EXPECT_NEAR(euler.y, 45, 1e-3);
    EXPECT_NEAR(euler.z, 0, 1e-3);
    world.StepFrames(3);  // standing at its target, the unit keeps facing it after the agents moved
    EXPECT_NEAR(hero.transform().eulerAngles().y, 45, 1e-3);

    // A unit that stands tilted keeps its tilt.
    hero.transform().SetEulerAngles({10, -90, 5});
    Controller<MeleeAttackStateController>(hero).FaceTarget(hero);
    const Vector3 tilted = hero.transform().eulerAngles();
    EXPECT_NEAR(tilted.x, 10, 1e-3);
    EXPECT_NEAR(tilted.y, 45, 1e-3);
    EXPECT_NEAR(tilted.z, 5, 1e-3);
}

// --- shots and bullets ----------------------------------------------------------------------------

TEST_F(Fixture, ABulletLaunchedCloserThanATenthHitsInsideLaunchBeforeTheShotIsShown) {
    BuildNavMesh();
    Character& enemy = Dummy(MakeUnit("enemy", {0, 0, 1}, kMeleeEnemy));
    Character& archer = MakeUnit("archer", {0, 0, 0}, kArcherHero);
    archer.BulletLaunchPoint->SetLocalPosition({0, 1, 0.95f});  // 0.05 from the enemy's chest
    archer.attackCountdown = 0.1f;
    enemy.Init();
    archer.Init();
    ASSERT_EQ(archer.CurrentState(), UnitState::Attack);

    std::vector<std::string> seen;
    // The handler runs in the middle of the hit, so it captures what is true at that moment: the
    // bullet is still out of the pool and the attack animation has not been triggered. Looking
    // after the frame would show both already done.
    enemy.TakeDamageEvent.Subscribe([&](float, Character* sender) {
        auto& shooter = Controller<RangeAttackStateController>(archer);
        seen.push_back(sender->gameObject().name + " frame " + std::to_string(Time::frameCount()) +
                       " attack triggers " + std::to_string(archer.Animator->TriggerCount("Attack")) +
                       " bullets waiting " + std::to_string(shooter.pool->InactiveCount()));
    });
    std::vector<BattleEventKind> heard;
    BattleEvents::Of(world).Subscribe([&](const BattleEvent& e) { heard.push_back(e.kind); });
    ASSERT_TRUE(StepUntil([&] { return !seen.empty(); }, 20));
    // StepUntil checks its condition before stepping again, so the frame count is still that of
    // the hit.
    const auto shotFrame = Time::frameCount();
    // The shot is heard though it never flew a frame, and before the hit it made.
    EXPECT_EQ(heard, (std::vector<BattleEventKind>{BattleEventKind::BowShot, BattleEventKind::ArrowHit}));
    EXPECT_EQ(seen, (std::vector<std::string>{"archer frame " + std::to_string(shotFrame) +
                                              " attack triggers 0 bullets waiting 0"}));
    // By the end of the same frame the shot has been shown and the bullet is back in the pool.
    EXPECT_EQ(archer.Animator->TriggerCount("Attack"), 1u);
    EXPECT_EQ(Controller<RangeAttackStateController>(archer).pool->InactiveCount(), 1);
}

struct SpeedCase {
    float speed;
    bool sameFrame;
    // GoogleTest finds this by argument-dependent lookup and names the speed in its messages
    // instead of dumping the bytes of the struct.
    friend void PrintTo(const SpeedCase& c, std::ostream* os) { *os << "speed " << c.speed; }
};

class BulletStep : public Fixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(BulletStep, ABulletWhoseStepPassesTheTargetArrivesInThatFrameBeyondIt) {
    BuildNavMesh();
    Character& enemy = Dummy(MakeUnit("enemy", {0, 0, 5}, kMeleeEnemy));
    Character& archer = MakeUnit("archer", {0, 0, 0}, kArcherHero);
    archer.attackRange = 8;
    archer.attackCountdown = 0.1f;
    auto& shooter = Controller<RangeAttackStateController>(archer);
    // Set on the template before Init, while there is no pool and no shot has been fired. At 60
    // frames a second, speed 1000 covers about 16.7 in one step, well past the chest 5 away; speed
    // 10 covers about 0.17 and needs some 30 frames.
    shooter.bulletPrefab->moveSpeed = GetParam().speed;
    enemy.Init();
    archer.Init();

    // The pool appears with the first shot, so this stops at the end of the very frame of that
    // shot, and the health read next tells whether the bullet also arrived in it.
    ASSERT_TRUE(StepUntil([&] { return shooter.pool != nullptr; }, 20));
    const float lost = 1e6f - enemy.Health();
    EXPECT_EQ(lost > 0, GetParam().sameFrame);
    if (GetParam().sameFrame) {
        // Parked in the pool where its last step left it: past the chest, not on it.
        Bullet* parked = shooter.pool->Pop(false);
        EXPECT_GT(parked->transform().position().z, 5.5f);
        // The bullet was taken out only to look at its position; it goes back so that the pool's
        // count is whole again.
        shooter.pool->Push(Ref<Bullet>(parked));
    } else {
        ASSERT_TRUE(StepUntil([&] { return enemy.Health() < 1e6f; }, 120));
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, BulletStep, ::testing::Values(SpeedCase{1000, true}, SpeedCase{10, false}));

TEST_F(Fixture, ThePoolHoldsAsManyBulletsAsWereEverInFlightAtOnce) {
    BuildNavMesh();
    Character& enemy = Dummy(MakeUnit("enemy", {0, 0, 8}, kMeleeEnemy));
    Character& archer = MakeUnit("archer", {0, 0, 0}, kArcherHero);
    archer.attackRange = 10;
    archer.attackCountdown = 0.5f;
    auto& shooter = Controller<RangeAttackStateController>(archer);
    shooter.bulletPrefab->moveSpeed = 5;  // 1.6 s of flight against a shot every half second
    enemy.Init();
    archer.Init();

    int most = 0;
    std::vector<int> capacities;
    for (int frame = 0; frame < 600; ++frame) {
        world.Step();
        // Sampled at the end of every frame, in flight or not yet fired, to give the peak that the
        // capacity is held against below.
        most = std::max(most, BulletsInFlight(shooter));
        if (shooter.pool)
            capacities.push_back(shooter.pool->Capacity());
    }
    ASSERT_TRUE(shooter.pool);
    // Equality means that a new bullet was made only when none was waiting; a larger capacity
    // would mean one was made needlessly.
    EXPECT_EQ(shooter.pool->Capacity(), most);
    EXPECT_GE(most, 3) << "the pool had to grow while bullets were out";
    // The middle sample comes about five seconds in, several flight times after the first shot, so
    // the peak has been reached by then and the second half must add no bullets.
    EXPECT_EQ(capacities.back(), capacities[capacities.size() / 2]) << "steady play reuses bullets";
    EXPECT_GT(archer.Animator->TriggerCount("Attack"), 10u);
}

TEST_F(Fixture, ABulletInFlightOutlivesItsShootersDeath) {
    BuildNavMesh();
    Character& enemy = Dummy(MakeUnit("enemy", {0, 0, 8}, kMeleeEnemy));
    Character& archer = MakeUnit("archer", {0, 0, 0}, kArcherHero);
    archer.attackRange = 10;
    archer.attackCountdown = 0.1f;
    archer.damage = 7;
    auto& shooter = Controller<RangeAttackStateController>(archer);
    // The flight of 8 takes about 2 seconds, or 120 frames, which leaves time to kill the archer
    // while its bullet is out and fits the limit of 180 frames below.
    shooter.bulletPrefab->moveSpeed = 4;
    enemy.Init();
    archer.Init();
    ASSERT_TRUE(StepUntil([&] { return BulletsInFlight(shooter) == 1; }, 20));

    std::vector<Character*> senders;
    enemy.TakeDamageEvent.Subscribe([&](float amount, Character* sender) {
        EXPECT_FLOAT_EQ(amount, 7);
        senders.push_back(sender);
    });
    // Called directly between two frames, so the archer is dead before the bullet takes its next
    // step.
    archer.Hit(1e9f, &enemy);
    ASSERT_EQ(archer.CurrentState(), UnitState::Death);
    ASSERT_TRUE(StepUntil([&] { return !senders.empty(); }, 180));
    // One entry, and the archer itself: the bullet lands once and still names its dead shooter as
    // the sender.
    EXPECT_EQ(senders, std::vector<Character*>{&archer});
    EXPECT_FLOAT_EQ(enemy.Health(), 1e6f - 7);
    EXPECT_EQ(BulletsInFlight(shooter), 0) << "the bullet went back to the dead shooter's pool";
    world.StepFrames(60);
    EXPECT_EQ(shooter.pool->Capacity(), 1) << "a dead shooter fires no more";
}

}  // namespace
}  // namespace behaviour_test
