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

}  // namespace
}  // namespace behaviour_test
