// A fight that stands still: two units a rock hides from each other, neither able to find the
// other by its own search, everybody else idle or gone. Left alone they would wait for ever; once
// the fight has stood still a few seconds they go looking for each other. While anybody else
// fights, or before the battle is on, they wait where they stand, as they always did.

#include "BehaviourFixture.h"
#include "behaviours/ApproachPoint.h"
#include "units/FightStandstill.h"

namespace behaviour_test {
namespace {

struct StandstillFixture : BehaviourFixture {
    void SetUp() override {
        BehaviourFixture::SetUp();
        AddBox("rock", {0, 1.5f, 0}, {6, 3, 1});
        BuildNavMesh();
    }
    void BattleOn() { FightStandstill::Of(world).SetBattleOn(true); }
    static bool Hurt(const Character& unit) { return !unit.IsAlive() || unit.Health() < unit.MaxHealth(); }
};

struct HiddenPair {
    const char* name;
    UnitSpec hero;
    UnitSpec foe;
    float heroDetect;  // how far each side's own search looks
    float foeDetect;
};

void PrintTo(const HiddenPair& pair, std::ostream* out) {
    *out << pair.name;
}

// Units that search by walking distance look no further than their detect range, which the walk
// round the rock exceeds; units that shoot do not see through the rock.
const HiddenPair kHiddenPairs[] = {
    {"ArcherAndBomber", kArcherHero, kKamikazeEnemy, 15, 5},
    {"ArcherAndArcher", kArcherHero, kArcherEnemy, 15, 15},
    {"SwordAndArcher", kMeleeHero, kArcherEnemy, 3, 15},
    {"SwordAndSword", kMeleeHero, kMeleeEnemy, 3, 3},
};

class StandingStill : public StandstillFixture, public ::testing::WithParamInterface<HiddenPair> {
protected:
    Character* hero = nullptr;
    Character* foe = nullptr;
    void MakePair() {
        hero = &MakeUnit("hero", {0, 0, -4}, GetParam().hero);
        foe = &MakeUnit("foe", {0, 0, 4}, GetParam().foe);
        hero->detectRange = GetParam().heroDetect;
        foe->detectRange = GetParam().foeDetect;
        for (Character* unit : {hero, foe})
            unit->attackRange = approach::Shoots(*unit) ? 8 : unit->attackRange;
        hero->Init();
        foe->Init();
    }
};

TEST_P(StandingStill, UnitsThatCannotFindEachOtherGoLookingOnceNothingElseHappens) {
    MakePair();
    BattleOn();
    ASSERT_TRUE(StepUntil([&] { return hero->CurrentState() == UnitState::Idle; }, 2));
    ASSERT_FALSE(StepUntil([&] { return Hurt(*hero) || Hurt(*foe); }, 3 * 60))
        << "they cannot find each other";
    EXPECT_TRUE(StepUntil([&] { return Hurt(*hero) || Hurt(*foe); }, 30 * 60))
        << "the hero waits at " << ::testing::PrintToString(hero->Position()) << " in "
        << ToString(hero->CurrentState()) << ", the foe at " << ::testing::PrintToString(foe->Position())
        << " in " << ToString(foe->CurrentState());
}

TEST_P(StandingStill, TheyWaitWhileOthersFight) {
    MakePair();
    // Two far off (beyond everybody's detect range) who fight for longer than the test lasts.
    Character& sword = MakeUnit("sword", {17, 0, 17}, kMeleeHero);
    Character& other = MakeUnit("other", {17, 0, 19}, kMeleeEnemy);
    for (Character* unit : {&sword, &other}) {
        unit->maxHealth = 1e9f;
        unit->detectRange = 3;
        unit->Init();
    }
    BattleOn();
    world.Step();
    const Vector3 heroAt = hero->Position(), foeAt = foe->Position();
    StepUntil([] { return false; }, 20 * 60);
    ASSERT_EQ(sword.CurrentState(), UnitState::Attack) << "the others are still at it";
    EXPECT_LT(math::Distance(hero->Position(), heroAt), 0.1f);
    EXPECT_LT(math::Distance(foe->Position(), foeAt), 0.1f);
}

TEST_P(StandingStill, TheyWaitBeforeTheBattleIsOn) {
    MakePair();
    world.Step();
    const Vector3 heroAt = hero->Position(), foeAt = foe->Position();
    StepUntil([] { return false; }, 20 * 60);
    EXPECT_LT(math::Distance(hero->Position(), heroAt), 0.1f);
    EXPECT_LT(math::Distance(foe->Position(), foeAt), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Rock, StandingStill, ::testing::ValuesIn(kHiddenPairs),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace behaviour_test
