/*
 * Drives units through their state machine with hits, triggers and world steps, then compares
 * state, health, events, log lines and agent settings. Units come from the fixture and stay in
 * Default until a test calls Init, so tests that need working triggers call it first. Fire and Hit
 * change the state before they return, while marching, fading and noticing a lost target are given
 * frames through the world.
 */
#include "UnitFixture.h"

namespace unit_test {
namespace {

TEST_F(UnitFixture, TheKillingHitIsAcceptedRaisesTheEventFirstAndLaterHitsAreRefused) {
    Character& unit = MakeUnit("hero", {0, 0, 0});
    Character& attacker = MakeUnit("enemy", {3, 0, 0}, true);
    unit.Init();
    std::vector<std::string> seen;
    // Notes whether the unit still counts as alive while the event runs. The second hit takes 40
    // of the 40 left and must still log "40 alive", which pins the event before the loss of
    // health.
    unit.TakeDamageEvent.Subscribe([&](float amount, Character* sender) {
        seen.push_back(std::to_string(static_cast<int>(amount)) + (unit.IsAlive() ? " alive" : " dead") +
                       " from " + sender->gameObject().name);
    });

    EXPECT_TRUE(unit.Hit(60, &attacker));
    EXPECT_TRUE(unit.Hit(40, &attacker));  // exactly the remaining health: 0 counts as dead
    EXPECT_FALSE(unit.IsAlive());
    EXPECT_EQ(unit.CurrentState(), UnitState::Death);
    EXPECT_FALSE(unit.Hit(10, &attacker));
    // Two entries for three hits: the refused one raises no event.
    EXPECT_EQ(seen, (std::vector<std::string>{"60 alive from enemy", "40 alive from enemy"}));
    EXPECT_FLOAT_EQ(unit.Health(), 0);

    // A fresh unit is needed, since the dead one refuses hits.
    Character& big = MakeUnit("big", {0, 0, 5});
    big.Init();
    big.Hit(250, &attacker);
    EXPECT_FLOAT_EQ(big.Health(), -150);  // nothing clamps it
}

TEST_F(UnitFixture, BeforeInitAUnitIsInDefaultCanBeTargetedAndDropsTriggers) {
    Character& unit = MakeUnit("hero", {0, 0, 0});
    EXPECT_EQ(unit.CurrentState(), UnitState::Default);
    EXPECT_TRUE(unit.CanBeTarget());
    unit.Fire(UnitTrigger::GodStart);
    EXPECT_EQ(unit.CurrentState(), UnitState::Default);
    // The trigger vanishes without a line, unlike one that a running machine has no transition
    // for.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UnitFixture, InitRunsOnceAppliesStatsAndStartsHostagesInHostage) {
    Character& hero = MakeUnit("hero", {0, 0, 0});
    Character& hostage = MakeUnit("hostage", {4, 0, 0});
    // Has to be set before Init, which chooses the first state from it.
    hostage.IsHostage = true;
    hero.Init();
    hostage.Init();
    EXPECT_EQ(hero.CurrentState(), UnitState::Idle);
    EXPECT_EQ(hostage.CurrentState(), UnitState::Hostage);
    EXPECT_FLOAT_EQ(hero.Agent->StoppingDistance(), 1.6f);  // 80 % of an attack range of 2

    // Health of 30 serves as a marker: a second Init that applied the stats again would put it
    // back to 100, and one that rebuilt the machine would change the pointer.
    hero.SetHealth(30);
    auto* machine = hero.stateMachine.get();
    hero.Init();
    EXPECT_EQ(hero.stateMachine.get(), machine);
    EXPECT_FLOAT_EQ(hero.Health(), 30);
}

TEST_F(UnitFixture, RangeOfAttackIsInclusiveAndNeedsATarget) {
    Character& unit = MakeUnit("hero", {0, 0, 0});
    Character& enemy = MakeUnit("enemy", {2, 0, 0}, true);
    EXPECT_FALSE(unit.IsTargetInRangeOfAttack());
    unit.CurrentTarget = platform::Ref<IAttackable>(static_cast<IAttackable*>(&enemy));
    EXPECT_TRUE(unit.IsTargetInRangeOfAttack());
    // The attack range is 2, so a distance of exactly 2 counts and 2.01 does not. Neither unit has
    // been initialised, so the check works without a running state machine.
    enemy.transform().SetPosition({2.01f, 0, 0});
    EXPECT_FALSE(unit.IsTargetInRangeOfAttack());
}

TEST_F(UnitFixture, LiftingTwiceKeepsTheFirstRecordedScaleAndACarriedUnitRefusesHits) {
    Character& unit = MakeUnit("hero", {0, 0, 0});
    Character& enemy = MakeUnit("enemy", {3, 0, 0}, true);
    unit.transform().SetLocalScale({2, 2, 2});
    unit.Init();
    // Lifting enlarges the scale by a tenth, from 2 to 2.2, and dropping brings back 2. The second
    // round catches growth that piles up, which would show as 2.42.
    for (int lift = 0; lift < 2; ++lift) {
        unit.Fire(UnitTrigger::GodStart);
        EXPECT_EQ(unit.CurrentState(), UnitState::Flying);
        EXPECT_NEAR(unit.transform().localScale().x, 2.2f, 1e-5);
        EXPECT_FALSE(unit.CanBeTarget());
        EXPECT_FALSE(unit.Hit(50, &enemy));
        EXPECT_FALSE(unit.Agent->enabled());
        unit.Fire(UnitTrigger::GodStop);
        EXPECT_EQ(unit.CurrentState(), UnitState::Idle);
        EXPECT_NEAR(unit.transform().localScale().x, 2.0f, 1e-5);
        EXPECT_TRUE(unit.IsAlive());
        EXPECT_TRUE(unit.Agent->enabled());
    }
    // Both refused hits were for 50, so had they counted the unit would have died in the second
    // round.
    EXPECT_FLOAT_EQ(unit.Health(), 100);
}

TEST_F(UnitFixture, AttackersDropATargetThatIsLiftedAtTheNextCheck) {
    Character& hero = MakeUnit("hero", {0, 0, 0});
    Character& enemy = MakeUnit("enemy", {3, 0, 0}, true);
    hero.Init();
    enemy.Init();
    // The idle controller hands this target over in the exit data it returns on leaving Idle, so
    // it must be set before TargetFound fires; CurrentTarget is filled from there.
    Idle(enemy).target = platform::Ref<IAttackable>(static_cast<IAttackable*>(&hero));
    enemy.Fire(UnitTrigger::TargetFound);
    EXPECT_EQ(enemy.CurrentState(), UnitState::Moving);
    EXPECT_EQ(enemy.CurrentTarget.Get(), static_cast<IAttackable*>(&hero));
    world.Step();
    hero.Fire(UnitTrigger::GodStart);
    // The enemy has this one frame to notice that the hero can no longer be a target; it must then
    // give up the chase and clear CurrentTarget as well.
    world.Step();
    EXPECT_EQ(enemy.CurrentState(), UnitState::Idle);
    EXPECT_EQ(enemy.CurrentTarget.Get(), nullptr);
}

TEST_F(UnitFixture, RefusedTriggersWriteTheMachineLineAndChangeNothing) {
    Character& unit = MakeUnit("hero", {0, 0, 0});
    unit.Init();
    unit.Fire(UnitTrigger::TargetReached);
    unit.Fire(UnitTrigger::TargetFound);
    // Drops earlier lines, so the comparison sees only what the repeated trigger writes.
    log.Clear();
    unit.Fire(UnitTrigger::TargetFound);
    EXPECT_EQ(unit.CurrentState(), UnitState::Moving);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"'TargetFound' trigger is not configured for 'Moving' state."}));
    unit.Fire(UnitTrigger::Die);
    log.Clear();
    for (UnitTrigger t : {UnitTrigger::GodStart, UnitTrigger::TargetDie, UnitTrigger::NextStepRequest}) {
        unit.Fire(t);
        EXPECT_EQ(unit.CurrentState(), UnitState::Death);
    }
    EXPECT_TRUE(log.Lines().empty());  // the not-dead guard refuses silently
}

TEST_F(UnitFixture, DeathStopsTheUnitHidesItsCollidersAndFadesItsOwnMaterial) {
    Character& unit = MakeUnit("hero", {0, 0, 0});
    Character& other = MakeUnit("other", {2, 0, 0});
    // Wearing a shared material, as a unit from its template does.
    auto shared = std::make_shared<Material>("Hero", "Lit");
    // Copies the unit's colour first, so that changing the material does not change the blue the
    // fade starts from.
    shared->SetColor("_BaseColor", unit.MeshRenderer->GetColor("_BaseColor"));
    unit.MeshRenderer->SetMaterial(shared);
    unit.Init();
    world.Step();  // so the frame of death has a delta time
    // The fade's own copy of the material is made when the unit wakes, not in the fight.
    ASSERT_TRUE(unit.MeshRenderer->HasOwnMaterial());
    // Kept to compare addresses after the fade: the same pointer means the death coloured the copy
    // made on waking.
    const Material* woken = unit.MeshRenderer->sharedMaterial();
    unit.Hit(1000, &other);
    EXPECT_EQ(unit.Animator->TriggerCount("Die"), 1u);
    EXPECT_FALSE(unit.Agent->enabled());
    EXPECT_FALSE(unit.transform().Find("Pick")->gameObject().activeSelf());
    EXPECT_FALSE(unit.gameObject().GetComponentInChildren<Outline>(true)->enabled());
    const Color first = unit.MeshRenderer->GetColor("_BaseColor");
    EXPECT_NE(first, (Color{0.2f, 0.4f, 1, 1}));  // the first step lands in the frame of death
    // Enough frames to outlast the 1.5 second fade set by the fixture, so the colour must have
    // arrived at DeathColor.
    world.StepFrames(600);
    EXPECT_EQ(unit.MeshRenderer->GetColor("_BaseColor"), unit_settings::General().DeathColor);
    EXPECT_EQ(unit.MeshRenderer->sharedMaterial(), woken) << "the death made another copy";
    // The other unit's material is its own.
    EXPECT_EQ(other.MeshRenderer->GetColor("_BaseColor"), (Color{0.2f, 0.4f, 1, 1}));
}

TEST_F(UnitFixture, TheMarchUsesAShortStoppingDistanceAndRestoresItOnArrival) {
    Character& unit = MakeUnit("hero", {0, 0, 0});
    unit.Init();
    unit.ForcedMoveToPoint({0, 0, -10});
    EXPECT_EQ(unit.CurrentState(), UnitState::NextStepMoving);
    EXPECT_FLOAT_EQ(unit.Agent->StoppingDistance(), 0.3f);
    EXPECT_TRUE(log.Contains("SET DESITIONATION (0.00, 0.00, -10.00)"));
    // The limit of 600 frames makes a unit that never arrives fail the state check below instead
    // of hanging the test.
    for (int i = 0; i < 600 && unit.CurrentState() == UnitState::NextStepMoving; ++i)
        world.Step();
    EXPECT_EQ(unit.CurrentState(), UnitState::Idle);
    EXPECT_FLOAT_EQ(unit.Agent->StoppingDistance(), 1.6f);
    // Allows the 0.3 stopping distance plus 0.1 of slack; stopping at the usual 1.6 would fail
    // here.
    EXPECT_LE(math::Distance(unit.Position(), Vector3(0, 0, -10)), 0.4f);
}

TEST_F(UnitFixture, AHostageDyingWhileWaitingLeavesHostageThroughDie) {
    Character& hostage = MakeUnit("hostage", {0, 0, 0});
    Character& enemy = MakeUnit("enemy", {3, 0, 0}, true);
    hostage.IsHostage = true;
    hostage.Init();
    hostage.Hit(1000, &enemy);
    EXPECT_EQ(hostage.CurrentState(), UnitState::Death);
    // The flag that put the unit in Hostage must be gone once it is dead.
    EXPECT_FALSE(hostage.IsHostage);
}

}  // namespace
}  // namespace unit_test
