// The exploding attack and the hostage's rescue watch.

#include <algorithm>
#include <cctype>

#include "BehaviourFixture.h"

namespace behaviour_test {
namespace {

using Fixture = BehaviourFixture;

// --- explosion -------------------------------------------------------------------------------------

TEST_F(Fixture, AnExplosionKillsEveryLivingUnitWithinRangeOfEitherSideAndItself) {
    BuildNavMesh();
    // `placed[i]` and `units[i]` stay paired because the units are made in table order. The rows
    // at exactly 3 fix the edge as inclusive. The row at (2.2, 0, 2.2) is under 3 on each axis but
    // about 3.11 away in a straight line, so a check made axis by axis would wrongly kill it.
    struct Placed {
        const char* name;
        Vector3 at;
        UnitSpec spec;
        bool dies;
    };
    // The bomber stands at the origin with an explosion range of 3.
    const std::vector<Placed> placed{
        {"target", {1, 0, 0}, kMeleeHero, true},
        {"hero at 3", {0, 0, 3}, kMeleeHero, true},
        {"hero past 3", {0, 0, -3.01f}, kMeleeHero, false},
        {"ally at 3", {-3, 0, 0}, kMeleeEnemy, true},
        {"ally past 3", {2.2f, 0, 2.2f}, kMeleeEnemy, false},  // 3.11 away
    };
    std::vector<Character*> units;
    for (const Placed& p : placed)
        units.push_back(&MakeUnit(p.name, p.at, p.spec));
    // Two units well inside the blast, at 1 and 1.5, that must not be hit: one already dead, one
    // being carried.
    Character& fallen = MakeUnit("fallen", {-1, 0, 0});
    Character& carried = MakeUnit("carried", {0, 0, 1.5f});
    Character& bomber = MakeUnit("bomber", {0, 0, 0}, kKamikazeEnemy);
    // Must be set before the bomber's `Init()`, since the blast goes off inside that call.
    Controller<KamikadzeAttackState>(bomber).explosionRange = 3;
    // Everyone else is initialised before the bomber, so that they are in play when it explodes.
    for (Character* unit : units)
        unit->Init();
    fallen.Init();
    // The full 1000 is taken from a health of 100, leaving -900 with no clamp at zero. A second
    // hit from the blast would therefore show as a still lower number.
    fallen.Hit(1000, &fallen);
    carried.Init();
    carried.Fire(UnitTrigger::GodStart);
    int hitsOnTheFallen = 0;
    // Subscribed after the killing hit, so that hit is not counted and the expected number is 0.
    fallen.TakeDamageEvent.Subscribe([&](float, Character*) { ++hitsOnTheFallen; });
    // Taken once all the units exist, so the only root object that can be added later is the
    // effect.
    const std::size_t objectsBefore = scene.roots().size();
    std::vector<BattleEvent> heard;
    // The listener has to be in place before `bomber.Init()`, or the blast would go unheard.
    BattleEvents::Of(world).Subscribe([&](const BattleEvent& e) { heard.push_back(e); });

    bomber.attackCountdown = 100;  // no cooldown holds the explosion back
    bomber.Init();                 // finds the target 1 away and goes off at once

    EXPECT_EQ(bomber.CurrentState(), UnitState::Death);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(units[i]->IsAlive(), !placed[i].dies) << placed[i].name;
        EXPECT_EQ(units[i]->CurrentState() == UnitState::Death, placed[i].dies) << placed[i].name;
    }
    EXPECT_EQ(hitsOnTheFallen, 0) << "the dead are not hit again";
    EXPECT_FLOAT_EQ(fallen.Health(), -900);
    // The unit must be put down before it is asked, because `IsAlive()` is false for as long as it
    // is carried.
    carried.Fire(UnitTrigger::GodStop);
    EXPECT_TRUE(carried.IsAlive()) << "a carried unit counts as not alive and is spared";

    // The effect is a shown copy of the hidden template, left in the scene where the bomber stood.
    ASSERT_EQ(scene.roots().size(), objectsBefore + 1);
    // The newest root is the last one. The size check above stops the test first if nothing was
    // added.
    GameObject& effect = *scene.roots().back();
    EXPECT_EQ(effect.name, "Explosion");
    EXPECT_TRUE(effect.activeSelf());
    EXPECT_EQ(effect.transform().position(), Vector3(0, 0, 0));
    EXPECT_NEAR(effect.transform().eulerAngles().y, 90, 1e-3);
    world.Step();
    EXPECT_EQ(effect.GetComponent<ParticleEffect>()->PlayCount(), 1u);
    // One blast is heard, with its reach, however many it hit; then the deaths, the bomber's
    // among them; no hit of its own for each victim.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0].kind, BattleEventKind::Explosion);
    EXPECT_EQ(heard[0].unit.Get(), &bomber);
    EXPECT_FLOAT_EQ(heard[0].radius, 3);
    EXPECT_EQ(heard[0].position, Vector3(0, 0, 0));
    const auto deaths = std::count_if(heard.begin(), heard.end(), [](const BattleEvent& e) {
        return e.kind == BattleEventKind::UnitDeath;
    });
    // `heard[0]` is the blast, so every other event has to be a death. With three victims and the
    // bomber that makes 4 deaths among 5 events; a separate hit event would break the equality.
    EXPECT_EQ(deaths, static_cast<long>(heard.size()) - 1) << "only the blast and deaths";
    const auto victims = std::count_if(placed.begin(), placed.end(), [](const Placed& p) { return p.dies; });
    EXPECT_EQ(deaths, victims + 1);
    // Running on would reveal a second explosion or a removed effect as a changed number of root
    // objects.
    world.StepFrames(120);
    EXPECT_EQ(scene.roots().size(), objectsBefore + 1) << "one explosion, and the effect stays";
}

// --- hostage ---------------------------------------------------------------------------------------

TEST_F(Fixture, ACarriedHeroDoesNotFreeAHostageButTheSameHeroPutDownInRangeDoes) {
    BuildNavMesh();
    // At 8 the hero is beyond the rescue range of 3, so the hostage is still waiting after its
    // first pass.
    Character& hero = MakeUnit("hero", {8, 0, 0});
    Character& hostage = MakeUnit("hostage", {0, 0, 0});
    // Set before `Init()`, which chooses the starting state from it.
    hostage.IsHostage = true;
    hero.Init();
    hostage.Init();
    ASSERT_EQ(hostage.CurrentState(), UnitState::Hostage);
    EXPECT_EQ(hostage.MeshRenderer->materialPath, kHostageMaterial);

    hero.Fire(UnitTrigger::GodStart);
    // Only 1.5 away, well within range, so being carried is the one thing that can prevent the
    // rescue.
    hero.transform().SetPosition({0, 1.5f, 0});  // carried right over it
    world.StepFrames(30);
    EXPECT_EQ(hostage.CurrentState(), UnitState::Hostage);
    EXPECT_TRUE(hostage.IsHostage);

    hero.Fire(UnitTrigger::GodStop);
    // The next pass of the watch may come some frames after the drop, so the state is polled up to
    // a limit instead of being read at once.
    ASSERT_TRUE(StepUntil([&] { return hostage.CurrentState() != UnitState::Hostage; }, 10));
    EXPECT_EQ(hostage.CurrentState(), UnitState::Idle);
    EXPECT_FALSE(hostage.IsHostage);
    EXPECT_EQ(hostage.MeshRenderer->materialPath, kHeroMaterial);
}

struct RescueCase {
    const char* what;
    Vector3 heroAt;
    bool heroDead;
    bool freed;
    // GoogleTest finds this through the argument's type and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const RescueCase& c, std::ostream* os) { *os << c.what; }
};

class Rescue : public Fixture, public ::testing::WithParamInterface<RescueCase> {};

TEST_P(Rescue, AHeroFreesAHostageWithinTheRescueRangeMeasuredIn3D) {
    BuildNavMesh();
    Character& hero = MakeUnit("hero", GetParam().heroAt);
    Character& hostage = MakeUnit("hostage", {0, 0, 0});
    hostage.IsHostage = true;
    hero.Init();
    // A dead hero at 2 is expected to free the hostage: the watch refuses a carried hero but not a
    // fallen one.
    if (GetParam().heroDead)
        hero.Hit(1000, &hero);
    // Drops the hero's own state changes, so the exact comparison below sees the hostage's lines
    // alone.
    log.Clear();
    hostage.Init();  // the first pass runs inside the entry; a rescue found there is queued

    // No frame is stepped after `Init()`, so a rescue has to be complete by the time that call
    // returns.
    EXPECT_EQ(hostage.CurrentState(), GetParam().freed ? UnitState::Idle : UnitState::Hostage);
    if (GetParam().freed) {
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CURRENT STATE Hostage", "CURRENT STATE Idle"}));
        EXPECT_EQ(hostage.MeshRenderer->materialPath, kHeroMaterial) << "the look went on and off again";
    }
}

INSTANTIATE_TEST_SUITE_P(Rescuers, Rescue,
                         ::testing::Values(RescueCase{"exactly 3 up", {0, 3, 0}, false, true},
                                           RescueCase{"3.01 up", {0, 3.01f, 0}, false, false},
                                           RescueCase{"dead at 2", {2, 0, 0}, true, true}),
                         [](const auto& param) {
                             std::string name = param.param.what;
                             // Test names may hold only letters, digits and underscores, so "3.01
                             // up" becomes "3_01_up". The cast matters because `isalnum` is
                             // undefined for negative `char` values.
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST_F(Fixture, OnlyHeroesInPlayWhenTheWatchStartedAndNoWaitingHostageFreeAHostage) {
    BuildNavMesh();
    Character& first = MakeUnit("first", {0, 0, 0});
    first.IsHostage = true;
    Character& second = MakeUnit("second", {1, 0, 0});
    second.IsHostage = true;
    first.Init();
    second.Init();
    // Three frames are enough for the rescue at the end of this test, so six without one mean a
    // refusal and not a delay.
    world.StepFrames(6);
    EXPECT_EQ(first.CurrentState(), UnitState::Hostage) << "a waiting hostage frees nobody";

    // It stands 1 from the first hostage and about 1.41 from the second, so distance cannot be
    // what keeps it from freeing them.
    Character& late = MakeUnit("late", {0, 0, 1});  // joins the roster after the watches began
    late.Init();
    world.StepFrames(6);
    EXPECT_EQ(first.CurrentState(), UnitState::Hostage);
    EXPECT_EQ(second.CurrentState(), UnitState::Hostage);

    // This unit was made before `first.Init()`, so the first watch already knew of it; only its
    // own waiting kept it from counting.
    second.Fire(UnitTrigger::HostageRemove);  // freed by other means: now it counts as a rescuer
    world.StepFrames(3);
    EXPECT_EQ(first.CurrentState(), UnitState::Idle);
}

TEST_F(Fixture, AHostageThatDiesWaitingTakesItsOwnMaterialBack) {
    BuildNavMesh();
    Character& hostage = MakeUnit("hostage", {0, 0, 0});
    hostage.IsHostage = true;
    hostage.Init();
    ASSERT_EQ(hostage.MeshRenderer->materialPath, kHostageMaterial);
    // Death leaves the hostage state by another way than a rescue, and it too must clear the flag
    // and restore the material.
    hostage.Hit(1000, &hostage);
    EXPECT_EQ(hostage.CurrentState(), UnitState::Death);
    EXPECT_FALSE(hostage.IsHostage);
    EXPECT_EQ(hostage.MeshRenderer->materialPath, kHeroMaterial);
}

}  // namespace
}  // namespace behaviour_test
