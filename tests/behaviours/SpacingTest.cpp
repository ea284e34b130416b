// Units standing on one point are pushed apart, and pushing does not keep followers from their
// target.

#include "BehaviourFixture.h"

namespace behaviour_test {
namespace {

TEST_F(BehaviourFixture, TwoUnitsPutOnOnePointAreApartWithinASecondAndBothReachTheirTarget) {
    BuildNavMesh();
    Character& first = MakeUnit("first", {0, 0, 0});
    Character& second = MakeUnit("second", {0, 0, 0});
    first.Init();
    second.Init();
    // Dropped on one another, as the hand may do.
    first.Agent->Warp({2, 0, 2});
    second.Agent->Warp({2, 0, 2});
    for (int frame = 0; frame < 60; ++frame)
        world.Step();
    const Vector3 a = first.Position(), b = second.Position();
    EXPECT_GT(std::hypot(a.x - b.x, a.z - b.z), 0.6f) << "apart within a second";

    // A shared target: both come within attack range of it and strike.
    Character& enemy = MakeUnit("enemy", {2, 0, 12}, kMeleeEnemy);
    enemy.maxHealth = 100000;
    enemy.Init();
    EXPECT_TRUE(StepUntil(
        [&] {
            return first.CurrentState() == UnitState::Attack && second.CurrentState() == UnitState::Attack;
        },
        10 * 60))
        << "first " << ToString(first.CurrentState()) << ", second " << ToString(second.CurrentState());
    EXPECT_TRUE(first.IsTargetInRangeOfAttack());
    EXPECT_TRUE(second.IsTargetInRangeOfAttack());
}

// Heroes put down by the hand on one spot, one after another, beside a foe they can walk to:
// each must reach it and strike within a few seconds of its drop, whatever the spacing and
// order of the drops.
struct DropCase {
    const char* name;
    int heroes;
    int framesApart;
    bool besideRock;
    bool foeStands;  // the foe cannot walk (it waits for them); otherwise it comes to meet them
    bool lastFirst;  // put down in the opposite order to the roster's
};

class DropsOnOneSpot : public BehaviourFixture, public ::testing::WithParamInterface<DropCase> {
protected:
    // The swordsmen of the shipped templates.
    Character& Swordsman(const std::string& name, Vector3 at, UnitSpec spec) {
        Character& unit = MakeUnit(name, at, spec);
        unit.Agent->radius = 0.4f;
        unit.Agent->acceleration = 14;
        unit.moveSpeed = spec.enemy ? 3.0f : 3.5f;
        unit.attackRange = 1.6f;
        unit.attackCountdown = spec.enemy ? 1.0f : 0.8f;
        unit.angularSpeed = 540;
        return unit;
    }
};

TEST_P(DropsOnOneSpot, EveryHeroStrikesTheFoe) {
    const DropCase& c = GetParam();
    if (c.besideRock)
        AddBox("rock", {1.6f, 0.75f, 1.5f}, {2, 1.5f, 2});
    BuildNavMesh();
    const Vector3 spot{0, 0, 0};
    Character& foe = Swordsman("foe", {0, 0, 4.5f}, kMeleeEnemy);
    foe.maxHealth = 100000;
    foe.damage = 0;
    if (c.foeStands)
        foe.moveSpeed = 0;
    std::vector<Character*> heroes;
    for (int i = 0; i < c.heroes; ++i)
        heroes.push_back(&Swordsman("hero " + std::to_string(i), {-6.0f + 1.5f * i, 0, -8}, kMeleeHero));
    std::vector<int> strikes(heroes.size(), 0);
    foe.TakeDamageEvent.Subscribe([&](float, Character* sender) {
        for (std::size_t i = 0; i < heroes.size(); ++i)
            strikes[i] += heroes[i] == sender ? 1 : 0;
    });
    foe.Init();
    for (Character* hero : heroes) {
        hero->Init();
        hero->Fire(UnitTrigger::GodStart);  // all in the air, then put down one by one
    }
    constexpr int kSecondsToStrike = 5;
    std::vector<int> droppedAt(heroes.size(), -1);
    const int frames = c.framesApart * (c.heroes - 1) + kSecondsToStrike * 60;
    for (int frame = 0; frame <= frames; ++frame) {
        for (std::size_t i = 0; i < heroes.size(); ++i) {
            const int turn = static_cast<int>(c.lastFirst ? heroes.size() - 1 - i : i);
            if (frame == c.framesApart * turn) {
                heroes[i]->Agent->Warp(spot + Vector3(0, 0.1f, 0));
                heroes[i]->Fire(UnitTrigger::GodStop);
                droppedAt[i] = frame;
            }
        }
        world.Step();
    }
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        EXPECT_GT(strikes[i], 0) << heroes[i]->gameObject().name << " (dropped at frame " << droppedAt[i]
                                 << ") stands in " << ToString(heroes[i]->CurrentState()) << " "
                                 << math::Distance(heroes[i]->Position(), foe.Position()) << " from the foe";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DropsOnOneSpot,
    ::testing::Values(DropCase{"ThreeOneFrameApart", 3, 1, false, true, false},
                      DropCase{"FourOneFrameApart", 4, 1, false, true, false},
                      DropCase{"FourOneFrameApartLastFirst", 4, 1, false, true, true},
                      DropCase{"FourAFifthOfASecondApart", 4, 12, false, true, false},
                      DropCase{"FourAFifthOfASecondApartLastFirst", 4, 12, false, true, true},
                      DropCase{"FourAThirdOfASecondApart", 4, 20, false, true, false},
                      DropCase{"ThreeAtOnce", 3, 0, false, true, false},
                      DropCase{"FourOneFrameApartFoeComing", 4, 1, false, false, false},
                      DropCase{"FourAFifthOfASecondApartFoeComing", 4, 12, false, false, false},
                      DropCase{"TwoBesideARock", 2, 1, true, true, false},
                      DropCase{"TwoBesideARockAFifthApart", 2, 12, true, true, false},
                      DropCase{"TwoBesideARockAFifthApartLastFirst", 2, 12, true, true, true},
                      DropCase{"ThreeBesideARockAThirdApart", 3, 20, true, true, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace behaviour_test
