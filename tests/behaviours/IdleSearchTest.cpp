// The two target searches of an idle unit and the damage reaction they share.

#include "BehaviourFixture.h"

namespace behaviour_test {
namespace {

using Fixture = BehaviourFixture;

// --- melee search ------------------------------------------------------------------------------

// Wall between the owner at the origin and the enemy straight ahead at z = 4, so the one walking
// round the wall's end is longer than the way to the enemy off to the side at 7.
struct WallCase {
    bool wall;
    const char* expected;
    // GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, in
    // place of the raw bytes of the struct.
    friend void PrintTo(const WallCase& c, std::ostream* os) { *os << (c.wall ? "wall" : "open"); }
};

class MeleeWalkingDistance : public Fixture, public ::testing::WithParamInterface<WallCase> {};

// The wall spans x from -10 to 10. In the open the way to "ahead" is 4 and to "aside" about 7.1,
// so "ahead" wins. With the wall the way leads round an end near (10, 0, 2), about 10.2 out and
// 10.2 back, so "aside" wins although it is farther in a straight line.
TEST_P(MeleeWalkingDistance, AWallMakesTheStraightLineNearestEnemyTheFartherOne) {
    if (GetParam().wall)
        AddWall("wall", {0, 1, 2}, {20, 2, 0.5f});
    // Built after the wall, since the walking distances come from the mesh and a wall added later
    // would not be part of this build.
    BuildNavMesh();
    Character& ahead = MakeUnit("ahead", {0, 0, 4}, kMeleeEnemy);
    Character& aside = MakeUnit("aside", {7, 0, -1}, kMeleeEnemy);
    Character& hero = MakeUnit("hero", {0, 0, 0});
    // The enemies are woken before the hero, because the hero's first search runs inside its own
    // Init and passes over units that are not yet awake.
    ahead.Init();
    aside.Init();
    hero.Init();

    ASSERT_NE(TargetOf(hero), nullptr);
    EXPECT_EQ(TargetOf(hero)->gameObject().name, GetParam().expected);
    EXPECT_EQ(hero.CurrentState(), UnitState::Moving);
}

INSTANTIATE_TEST_SUITE_P(Walls, MeleeWalkingDistance,
                         ::testing::Values(WallCase{false, "ahead"}, WallCase{true, "aside"}));

struct HeightCase {
    float height;
    bool chosen;
    friend void PrintTo(const HeightCase& c, std::ostream* os) { *os << "height " << c.height; }
};

class MeleeHeight : public Fixture, public ::testing::WithParamInterface<HeightCase> {};

// The hero stands at height 0, so the parameter is the height difference itself. 0.3 is accepted
// and 0.31 refused on both sides, which fixes the limit as inclusive and independent of sign.
TEST_P(MeleeHeight, OnlyCandidatesWithinThreeTenthsOfTheOwnersHeightAreChosen) {
    BuildNavMesh();
    Character& enemy = MakeUnit("enemy", {3, GetParam().height, 0}, kMeleeEnemy);
    Character& hero = MakeUnit("hero", {0, 0, 0});
    enemy.Init();
    hero.Init();  // the first pass runs inside; nothing has moved yet

    EXPECT_EQ(TargetOf(hero), GetParam().chosen ? &enemy : nullptr);
    EXPECT_EQ(hero.CurrentState(), GetParam().chosen ? UnitState::Moving : UnitState::Idle);
}

INSTANTIATE_TEST_SUITE_P(Heights, MeleeHeight,
                         ::testing::Values(HeightCase{0.3f, true}, HeightCase{-0.3f, true},
                                           HeightCase{0.31f, false}, HeightCase{-0.31f, false}));

TEST_F(Fixture, MeleeNeverChoosesACandidateReachableOnlyByAPartialPath) {
    // A pen of walls round (6, 0, 0): its inside is an island of the navmesh.
    AddWall("north", {6, 1, -2}, {4.5f, 2, 0.5f});
    // The walls overlap at the corners: this one covers x from 3.75 to 8.25, while the west wall
    // covers z from -2.25 to 2.25. A gap there would join the pen to the rest of the mesh and make
    // the path complete.
    AddWall("south", {6, 1, 2}, {4.5f, 2, 0.5f});
    AddWall("west", {4, 1, 0}, {0.5f, 2, 4.5f});
    AddWall("east", {8, 1, 0}, {0.5f, 2, 4.5f});
    BuildNavMesh();
    Character& penned = MakeUnit("penned", {6, 0, 0}, kMeleeEnemy);
    // Made now but left unwoken, so the hero's first search has only the penned enemy to consider.
    Character& far = MakeUnit("far", {0, 0, -12}, kMeleeEnemy);
    Character& hero = MakeUnit("hero", {0, 0, 0});
    penned.Init();
    hero.Init();
    EXPECT_EQ(hero.CurrentState(), UnitState::Idle) << "the penned enemy alone is never chosen";
    NavPath path;
    // Confirms the premise of the test: the enemy is refused because its path is partial.
    EXPECT_EQ(hero.Agent->CalculatePath(penned.Position(), path), NavPathStatus::Partial);

    // At 12 units this enemy is twice as far as the penned one at 6, so choosing it shows that
    // reachability comes before distance.
    far.Init();
    world.StepFrames(3);  // the next pass, 0.05 s later
    EXPECT_EQ(TargetOf(hero), &far);
}

TEST_F(Fixture, MeleeTiesGoToTheEarlierUnitOfTheRoster) {
    BuildNavMesh();
    Character& first = MakeUnit("first", {3, 0, 0}, kMeleeEnemy);
    // Both enemies stand on the same point, so their distances are equal from wherever a searcher
    // stands and only the roster order can decide.
    Character& second = MakeUnit("second", {3, 0, 0}, kMeleeEnemy);
    Character& hero = MakeUnit("hero", {0, 0, 0});
    first.Init();
    second.Init();
    hero.Init();
    EXPECT_EQ(TargetOf(hero), &first);

    Character& other = MakeUnit("other", {0, 0, 10});
    // Taken by reference, since swapping entries in a copy would leave the world's own roster as
    // it was.
    auto& roster = UnitRoster::Of(world).Characters;
    std::swap(roster[0], roster[1]);
    // A fresh unit is needed because the hero has already chosen and left Idle. It makes its first
    // search after the swap, so the result follows the new order and not the order in which the
    // enemies were made.
    other.Init();
    EXPECT_EQ(TargetOf(other), &second);
}

// The three excluded units stand 1 away and the valid one 6 away, so letting any of them through
// would change the chosen target.
TEST_F(Fixture, MeleeIgnoresUnitsCarriedWaitingAsHostagesOrNotYetWoken) {
    BuildNavMesh();
    Character& asleep = MakeUnit("asleep", {1, 0, 0}, kMeleeEnemy);
    Character& hostage = MakeUnit("hostage", {0, 0, 1}, kMeleeEnemy);
    hostage.IsHostage = true;
    Character& carried = MakeUnit("carried", {-1, 0, 0}, kMeleeEnemy);
    Character& awake = MakeUnit("awake", {0, 0, -6}, kMeleeEnemy);
    hostage.Init();
    carried.Init();
    // GodStart puts the unit in the carried state, which takes it out of the search although it
    // has been woken.
    carried.Fire(UnitTrigger::GodStart);
    awake.Init();
    Character& hero = MakeUnit("hero", {0, 0, 0});
    hero.Init();
    // Its Init was never called, so it is still in Default, the state the search has to skip.
    EXPECT_EQ(asleep.CurrentState(), UnitState::Default);
    EXPECT_EQ(TargetOf(hero), &awake);
}

// --- the search routine and the machine ---------------------------------------------------------

TEST_F(Fixture, ATargetFoundDuringEntryIsQueuedAndTheSearchEnds) {
    BuildNavMesh();
    Character& enemy = MakeUnit("enemy", {5, 0, 0}, kMeleeEnemy);
    Character& hero = MakeUnit("hero", {0, 0, 0});
    enemy.Init();
    // Cleared after the enemy wakes, so the list compared below holds only what the hero's Init
    // produces.
    log.Clear();
    hero.Init();

    // Init entered Idle, whose first pass fired TargetFound; the machine ran it after the entry.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"CURRENT STATE Idle", "SET TARGET enemy", "CURRENT STATE Moving"}));
    // The routine has already ended when Init returns: the pass that found the enemy was its last.
    EXPECT_FALSE(IsRunning(Controller<MeleeIdleStateController>(hero).lookingForTargetRoutine));
}

TEST_F(Fixture, ASearchPassThatFindsATargetStopsItsOwnRoutineFromInside) {
    BuildNavMesh();
    Character& hero = MakeUnit("hero", {0, 0, 0});
    hero.Init();
    auto& search = Controller<MeleeIdleStateController>(hero);
    // The handle is copied so that the same routine can be checked later, and so that a new one
    // put in its place would be noticed.
    const RoutineHandle first = search.lookingForTargetRoutine;
    // Ten frames are about 0.17 s, enough for several passes. An empty pass must leave the routine
    // running, or an enemy that turns up later would never be seen.
    world.StepFrames(10);  // passes every 0.05 s with nobody to find
    EXPECT_EQ(hero.CurrentState(), UnitState::Idle);
    EXPECT_TRUE(IsRunning(first));

    Character& enemy = MakeUnit("enemy", {8, 0, 0}, kMeleeEnemy);
    enemy.Init();
    const double appeared = Time::timeAsDouble();
    ASSERT_TRUE(StepUntil([&] { return hero.CurrentState() != UnitState::Idle; }));
    EXPECT_EQ(TargetOf(hero), &enemy);
    // The enemy may appear just after a pass, so the wait can last one full interval but no more.
    // The 1e-6 absorbs rounding in the summed frame times.
    EXPECT_LE(Time::timeAsDouble() - appeared, MeleeIdleStateController::kSearchInterval + 1e-6);
    EXPECT_FALSE(IsRunning(first));
    // Five frames are about 0.083 s, longer than one interval, so a routine that was still alive
    // would have had another pass by now.
    world.StepFrames(5);  // the stopped routine is gone for good
    // An unchanged handle shows that no second search was started in the meantime.
    EXPECT_EQ(search.lookingForTargetRoutine, first);
    EXPECT_FALSE(IsRunning(first));
}

TEST_F(Fixture, TheTargetFoundIsKeptAcrossStaysInIdle) {
    BuildNavMesh();
    Character& hero = MakeUnit("hero", {0, 0, 0});
    hero.Init();
    auto& search = Controller<MeleeIdleStateController>(hero);
    hero.Fire(UnitTrigger::GodStart);  // leaves Idle with nothing found
    EXPECT_EQ(search.target, nullptr);
    // Returns the hero to Idle, which starts the search that has to find the enemy made below.
    hero.Fire(UnitTrigger::GodStop);

    Character& enemy = MakeUnit("enemy", {4, 0, 0}, kMeleeEnemy);
    enemy.Init();
    world.StepFrames(3);  // the next pass
    ASSERT_EQ(TargetOf(hero), &enemy);
    enemy.Fire(UnitTrigger::GodStart);  // carried off: the hero drops it and searches again
    ASSERT_TRUE(StepUntil([&] { return hero.CurrentState() == UnitState::Idle; }, 5));
    // The unit's current target and the search's own choice are separate: the first is cleared
    // when the enemy is carried off, the second is not. Code reading search.target must not take
    // it for the target being followed.
    EXPECT_EQ(hero.CurrentTarget, nullptr);
    world.StepFrames(6);  // passes that find nobody leave the earlier choice in place
    EXPECT_EQ(search.target.Get(), static_cast<IAttackable*>(&enemy));
}

// --- damage reaction ----------------------------------------------------------------------------

TEST_F(Fixture, AnIdleUnitHitFromBeyondItsRangeTurnsToAnAttackerItCanWalkTo) {
    AddWall("north", {6, 1, -2}, {4.5f, 2, 0.5f});
    AddWall("south", {6, 1, 2}, {4.5f, 2, 0.5f});
    AddWall("west", {4, 1, 0}, {0.5f, 2, 4.5f});
    AddWall("east", {8, 1, 0}, {0.5f, 2, 4.5f});
    BuildNavMesh();
    Character& penned = MakeUnit("penned", {6, 0, 0}, kArcherEnemy);
    Character& sniper = MakeUnit("sniper", {0, 0, -15}, kArcherEnemy);
    Character& hero = MakeUnit("hero", {0, 0, 0}, kArcherHero);
    // With a range of 1 the enemies at 6 and 15 are outside the search, so only the hits below can
    // give the hero a target. It is set before Init because the first search runs there.
    hero.detectRange = 1;
    penned.Init();
    sniper.Init();
    hero.Init();
    ASSERT_EQ(hero.CurrentState(), UnitState::Idle);

    // This hit has to come while the hero is still Idle. After the sniper's hit the state alone
    // would keep the target, and the path check would go unproven.
    hero.Hit(5, &penned);  // no complete path to it: ignored
    EXPECT_EQ(hero.CurrentState(), UnitState::Idle);
    hero.Hit(5, &sniper);
    EXPECT_EQ(hero.CurrentState(), UnitState::Moving);
    EXPECT_EQ(TargetOf(hero), &sniper);
    hero.Hit(5, &penned);  // no longer Idle: the target stays
    EXPECT_EQ(TargetOf(hero), &sniper);
}

// --- ranged search -------------------------------------------------------------------------------

struct SightCase {
    const char* layer;
    const char* expected;
    friend void PrintTo(const SightCase& c, std::ostream* os) { *os << "block on " << c.layer; }
};

class RangeSight : public Fixture, public ::testing::WithParamInterface<SightCase> {};

// The block stands at z = 2.5 on the line to the enemy at 5 and clear of the line to the one at 8.
// The same box is tried on three layers: on Ground the archer falls back to the enemy at 8, on the
// other two it keeps the nearer one.
TEST_P(RangeSight, OnlyGroundBetweenLaunchPointAndHitPointBlocksTheNearestEnemy) {
    AddBox("block", {0, 1, 2.5f}, {2, 2, 0.3f}, GetParam().layer);
    BuildNavMesh();
    Character& near = MakeUnit("near", {0, 0, 5}, kMeleeEnemy);
    Character& far = MakeUnit("far", {8, 0, 0}, kMeleeEnemy);
    Character& archer = MakeUnit("archer", {0, 0, 0}, kArcherHero);
    near.Init();
    far.Init();
    archer.Init();
    ASSERT_NE(TargetOf(archer), nullptr);
    EXPECT_EQ(TargetOf(archer)->gameObject().name, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Layers, RangeSight,
                         ::testing::Values(SightCase{"Ground", "far"}, SightCase{"Obstacle", "near"},
                                           SightCase{"Raycast", "near"}));

TEST_F(Fixture, ARangedUnitChoosesTheNearestVisibleEnemyOnALedgeItCannotWalkTo) {
    // The box is 3 high and centred at 1.5, so its top is at y = 3, where the perched enemy
    // stands, and it covers z from 6 to 10.
    AddBox("ledge", {0, 1.5f, 8}, {4, 3, 4});
    BuildNavMesh();
    Character& perched = MakeUnit("perched", {0, 3, 8}, kArcherEnemy);
    Character& level = MakeUnit("level", {9, 0, 0}, kMeleeEnemy);
    Character& archer = MakeUnit("archer", {0, 0, 0}, kArcherHero);
    // In range from a point it can walk to; out of range of every one it would give it up.
    archer.attackRange = 12;
    perched.Init();
    level.Init();
    archer.Init();
    EXPECT_EQ(TargetOf(archer), &perched) << "8 across beats 9 across; height does not count";
    NavPath path;
    // Any status but Complete will do: the point is that a ranged unit, unlike a melee one, may
    // choose an enemy without a full path to it.
    EXPECT_NE(archer.Agent->CalculatePath(perched.Position(), path), NavPathStatus::Complete);
}

TEST_F(Fixture, RangedDistanceIsHorizontalInclusiveAndTiesGoToTheEarlierUnit) {
    BuildNavMesh();
    Character& edge = MakeUnit("edge", {0, 0, 10}, kMeleeEnemy);
    // Exactly as far as "edge" but on the opposite side, so the tie is between two different
    // places.
    Character& twin = MakeUnit("twin", {0, 0, -10}, kMeleeEnemy);
    Character& archer = MakeUnit("archer", {0, 0, 0}, kArcherHero);
    // Equal to the distance of both enemies, so a strict comparison would find nobody.
    archer.detectRange = 10;
    edge.Init();
    twin.Init();
    archer.Init();
    EXPECT_EQ(TargetOf(archer), &edge);

    Character& shortSighted = MakeUnit("short", {0, 0, 0}, kArcherHero);
    // Just under 10, so both enemies drop out and the unit stays Idle, which pins the limit from
    // the other side.
    shortSighted.detectRange = 9.99f;
    shortSighted.Init();
    EXPECT_EQ(shortSighted.CurrentState(), UnitState::Idle);
}

}  // namespace
}  // namespace behaviour_test
