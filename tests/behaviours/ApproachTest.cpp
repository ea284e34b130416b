// Approaching a target that no complete path reaches: a plateau 2.5 high at x 4..8, z 9..15,
// with a unit standing on it at (6, 2.5, 12), like the shipped plateau archers.

#include <algorithm>

#include "BehaviourFixture.h"
#include "behaviours/ApproachPoint.h"
#include "behaviours/MovingStateController.h"
#include "behaviours/RangeIdleStateController.h"

namespace behaviour_test {
namespace {

constexpr Vector3 kOnPlateau{6, 2.5f, 12};

struct ApproachFixture : BehaviourFixture {
    void SetUp() override {
        BehaviourFixture::SetUp();
        AddBox("plateau", {6, 1.25f, 12}, {4, 2.5f, 6});
        BuildNavMesh();
    }
    // Keeps a unit on the plateau for a test that runs longer than it would stay up there with
    // nothing to do (it jumps down then): its agent is off, so it goes nowhere.
    static void HoldUp(Character& unit) { unit.Agent->SetEnabled(false); }
    // Whether `unit` standing where it stands could see `target`'s hit point from its launch point.
    static bool Sees(const Character& unit, const Character& target) {
        return RangeIdleStateController::IsSightClear(unit.BulletLaunchPoint->position(),
                                                      target.HitTarget()->position());
    }
    // How often a unit entered Moving since the log was last cleared, from the machine's own log
    // lines: a give-up and a new choice within one frame leave Idle showing at every frame's end.
    int MovingEntries() const {
        const std::vector<std::string> lines = log.Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), "CURRENT STATE Moving"));
    }
};

TEST_F(ApproachFixture, AnArcherWalksToWhereThePlateauArcherIsInRangeAndInSightAndHitsIt) {
    // An archer up there that has its target in range and in sight shoots from where it stands.
    Character& perched = MakeUnit("perched", kOnPlateau, kArcherEnemy);
    perched.attackRange = 30;
    perched.maxHealth = 10000;  // it only has to be hit, not killed
    // Straight in front of the plateau: the partial path ends at its foot, where the edge hides
    // the perched archer, and the archer's stopping distance would keep it out of range anyway.
    Character& archer = MakeUnit("archer", {6, 0, -2}, kArcherHero);
    archer.attackRange = 8;
    archer.maxHealth = 10000;
    perched.Init();
    archer.Init();
    ASSERT_EQ(TargetOf(archer), &perched);
    NavPath path;
    ASSERT_NE(archer.Agent->CalculatePath(perched.Position(), path), NavPathStatus::Complete);

    ASSERT_TRUE(StepUntil([&] { return perched.Health() < perched.MaxHealth(); }, 20 * 60))
        << "the archer stands at " << ::testing::PrintToString(archer.Position()) << " in state "
        << ToString(archer.CurrentState());
    EXPECT_EQ(archer.CurrentState(), UnitState::Attack);
    EXPECT_LE(math::Distance(archer.Position(), perched.Position()), archer.attackRange);
    EXPECT_TRUE(Sees(archer, perched)) << "it shoots from where the plateau's edge does not hide its target";
    EXPECT_GT(math::Distance(archer.Position(), Vector3(6, 0, 8.6f)), 3) << "not at the foot below it";
    EXPECT_EQ(perched.CurrentState(), UnitState::Attack);
    EXPECT_NEAR(perched.Position().y, kOnPlateau.y, 0.2f) << "the perched archer kept its place";
}

// An archer holds its bow 0.45 in front of it and turns to its target before it shoots: the point
// it is sent to must leave the plateau's edge out of the line from that bow to the target's chest,
// wherever it comes from (near the foot, a launch point above the feet would still see over it).
struct SightCase {
    const char* name;
    Vector3 start;
};

class ApproachSight : public ApproachFixture, public ::testing::WithParamInterface<SightCase> {};

TEST_P(ApproachSight, ThePointChosenSeesTheTargetFromWhereTheBowIsHeld) {
    Character& perched = MakeUnit("perched", kOnPlateau, kMeleeEnemy);
    Character& archer = MakeUnit("archer", GetParam().start, kArcherHero);
    archer.attackRange = 8;
    const Vector3 bow{0, 1.4f, 0.45f};
    archer.BulletLaunchPoint->SetLocalPosition(bow);
    const std::optional<Vector3> point = approach::FindApproachPoint(archer, perched);
    ASSERT_TRUE(point.has_value());
    // Stood there and turned to the target, as the attack turns it.
    archer.transform().SetPosition(*point);
    Vector3 facing = perched.Position() - archer.Position();
    facing.y = 0;
    archer.transform().SetRotation(math::LookRotation(facing));
    EXPECT_TRUE(Sees(archer, perched))
        << "from " << ::testing::PrintToString(archer.BulletLaunchPoint->position());
    EXPECT_LE(math::Distance(archer.Position(), perched.Position()), archer.attackRange);
}

INSTANTIATE_TEST_SUITE_P(Starts, ApproachSight,
                         ::testing::Values(SightCase{"FarInFront", {6, 0, -2}},
                                           SightCase{"NearTheFoot", {6, 0, 6}},
                                           SightCase{"Beside", {2, 0, 12}},
                                           SightCase{"FromTheCorner", {0, 0, 4}},
                                           SightCase{"Behind", {6, 0, 18}}),
                         [](const auto& test) { return std::string(test.param.name); });

// A plateau archer half a metre in from the front edge. Seen from the west, the nearest points in
// range lie round the corner below the west edge, which hides it from them; the approach point
// is one in sight, in front of the plateau.
TEST_F(ApproachFixture, TheApproachPointPassesNearerPointsTheEdgeHides) {
    Character& perched = MakeUnit("perched", {6, 2.5f, 9.5f}, kMeleeEnemy);
    Character& archer = MakeUnit("archer", {0, 0, 12}, kArcherHero);
    archer.attackRange = 5;
    const std::optional<Vector3> point = approach::FindApproachPoint(archer, perched);
    ASSERT_TRUE(point);
    const Vector3 launch = *point + (archer.BulletLaunchPoint->position() - archer.Position());
    EXPECT_TRUE(RangeIdleStateController::IsSightClear(launch, perched.HitTarget()->position()))
        << "from " << ::testing::PrintToString(*point);
    EXPECT_LT(point->z, 9) << "in front of the plateau, not below its west edge";
    EXPECT_LE(math::Distance(*point, perched.Position()), archer.attackRange);
}

// On its way to the approach point of a plateau archer half a metre in from the front edge, an
// archer comes within range below the west edge, which hides the target from its bow: it walks
// on and starts shooting only where it sees the target, wherever it came from.
class AttackStart : public ApproachFixture, public ::testing::WithParamInterface<SightCase> {};

TEST_P(AttackStart, AnArcherStartsShootingOnlyWhereItSeesItsTarget) {
    Character& perched = MakeUnit("perched", {6, 2.5f, 9.5f}, kMeleeEnemy);
    perched.maxHealth = 10000;
    Character& archer = MakeUnit("archer", GetParam().start, kArcherHero);
    archer.attackRange = 5;
    archer.maxHealth = 10000;
    archer.BulletLaunchPoint->SetLocalPosition({0, 1.4f, 0.45f});
    perched.Init();
    archer.Init();
    HoldUp(perched);
    ASSERT_EQ(TargetOf(archer), &perched);
    ASSERT_TRUE(StepUntil([&] { return archer.CurrentState() == UnitState::Attack; }, 20 * 60))
        << "it stands at " << ::testing::PrintToString(archer.Position()) << " in state "
        << ToString(archer.CurrentState());
    EXPECT_LE(math::Distance(archer.Position(), perched.Position()), archer.attackRange);
    EXPECT_TRUE(approach::SeesFrom(archer, perched, archer.Position()))
        << "it starts shooting at " << ::testing::PrintToString(archer.Position())
        << " with the edge in the way";
}

INSTANTIATE_TEST_SUITE_P(Starts, AttackStart,
                         ::testing::Values(SightCase{"FromTheWest", {0, 0, 12}},
                                           SightCase{"FromTheNorthWest", {0, 0, 16}},
                                           SightCase{"FromTheFront", {6, 0, 2}}),
                         [](const auto& test) { return std::string(test.param.name); });

// A unit put on the plateau, where no foe is to be reached or seen, gets down by itself (a jump
// from the edge) and fights: a swordsman finds nobody at its height up there, an archer nobody it
// can see once the foe stands behind a rock.
class GettingDown : public ApproachFixture, public ::testing::WithParamInterface<UnitSpec> {};

TEST_P(GettingDown, AUnitWithNothingToDoOnATopJumpsDownAndStrikesItsFoe) {
    AddBox("rock", {6, 1.5f, 0}, {6, 3, 1});
    BuildNavMesh();
    Character& hero = MakeUnit("hero", kOnPlateau, GetParam());
    Character& foe = MakeUnit("foe", {6, 0, -3}, kMeleeEnemy);
    foe.maxHealth = 10000;
    foe.detectRange = 0;  // it waits where it stands
    hero.Init();
    foe.Init();
    ASSERT_TRUE(
        StepUntil([&] { return hero.Position().y < 0.5f && !hero.idleState->GettingDown(); }, 10 * 60))
        << "still on the plateau at " << ::testing::PrintToString(hero.Position()) << " in "
        << ToString(hero.CurrentState());
    EXPECT_GE(hero.Agent->StoppingDistance(), 1) << "its own stopping distance is back";
    // The swordsman walks round the rock to its foe; the archer waits for one it can see.
    if (GetParam().search == Search::Melee) {
        EXPECT_TRUE(StepUntil([&] { return foe.Health() < foe.MaxHealth(); }, 15 * 60))
            << "the hero stands at " << ::testing::PrintToString(hero.Position()) << " in "
            << ToString(hero.CurrentState());
    }
}

INSTANTIATE_TEST_SUITE_P(Units, GettingDown, ::testing::Values(kMeleeHero, kArcherHero),
                         [](const auto& test) {
                             return std::string(test.param.search == Search::Melee ? "Melee" : "Ranged");
                         });

// A unit whose target stands where it can neither walk nor reach nor see it from any point it
// can walk to gives it up, goes back to Idle, stays there while nothing moves, and takes another
// target as soon as one comes.
struct GiveUpCase {
    const char* name;
    UnitSpec spec;
    float attackRange;
};

class GivingUp : public ApproachFixture, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(GivingUp, AnUnreachableTargetIsGivenUpAndLeftOutUntilSomethingMoves) {
    Character& perched = MakeUnit("perched", kOnPlateau, kMeleeEnemy);
    Character& hero = MakeUnit("hero", {-4, 0, 0}, GetParam().spec);
    hero.attackRange = GetParam().attackRange;
    perched.Init();
    HoldUp(perched);
    hero.Init();
    // A melee search never picks a target at another height: hand it over as a found target.
    if (hero.CurrentState() == UnitState::Idle) {
        Controller<BaseIdleStateController>(hero).target = platform::Ref<IAttackable>(&perched);
        hero.Fire(UnitTrigger::TargetFound);
    }
    EXPECT_EQ(hero.CurrentState(), UnitState::Idle) << "given up at once";
    const Vector3 gaveUpAt = hero.Position();
    log.Clear();
    for (int frame = 0; frame < 5 * 60; ++frame)
        world.Step();
    EXPECT_EQ(MovingEntries(), 0) << "no going back and forth between Idle and Moving";
    EXPECT_EQ(hero.CurrentState(), UnitState::Idle);
    EXPECT_LT(math::Distance(hero.Position(), gaveUpAt), 0.2f) << "it stopped where it gave up";

    Character& walker = MakeUnit("walker", {-4, 0, 8}, kMeleeEnemy);
    walker.Init();
    ASSERT_TRUE(StepUntil([&] { return TargetOf(hero) == &walker; }, 60));
    EXPECT_TRUE(StepUntil([&] { return hero.CurrentState() == UnitState::Attack; }, 10 * 60));
}

INSTANTIATE_TEST_SUITE_P(Units, GivingUp,
                         ::testing::Values(GiveUpCase{"swordsman", kMeleeHero, 1.6f},
                                           GiveUpCase{"short-sighted archer", kArcherHero, 2}),
                         [](const auto& test) {
                             return std::string(test.param.spec.search == Search::Melee ? "Melee" : "Ranged");
                         });

// A target left out comes back into the unit's searches only through a move the unit did not
// make itself: the target moves on, or the unit is carried elsewhere. Walking off by itself, or
// the target shifting a little, leaves it out.
struct LeftOutCase {
    const char* name;
    void (*act)(Character& archer, Character& perched);
    bool chosenAgain;
};

class LeftOutTarget : public ApproachFixture, public ::testing::WithParamInterface<LeftOutCase> {};

TEST_P(LeftOutTarget, ComesBackOnlyWhenTheTargetMovesOnOrTheUnitIsCarried) {
    Character& perched = MakeUnit("perched", kOnPlateau, kMeleeEnemy);
    Character& archer = MakeUnit("archer", {-4, 0, 0}, kArcherHero);
    archer.attackRange = 2;  // no point below reaches the plateau's middle
    perched.Init();
    archer.Init();
    ASSERT_EQ(archer.CurrentState(), UnitState::Idle);
    ASSERT_TRUE(Controller<BaseIdleStateController>(archer).IsLeftOut(perched));

    log.Clear();
    GetParam().act(archer, perched);
    for (int frame = 0; frame < 60; ++frame)
        world.Step();
    // Chosen again, it is given up again at once: count the choices, not the state at frame ends.
    EXPECT_EQ(MovingEntries() > 0, GetParam().chosenAgain) << MovingEntries() << " choices";
    EXPECT_EQ(archer.CurrentState(), UnitState::Idle);
}

INSTANTIATE_TEST_SUITE_P(Moves, LeftOutTarget,
                         ::testing::Values(LeftOutCase{"TargetShiftsALittle",
                                                       [](Character&, Character& perched) {
                                                           perched.Agent->Warp(kOnPlateau +
                                                                               Vector3(0, 0, 0.3f));
                                                       },
                                                       false},
                                           LeftOutCase{"TargetMovesOn",
                                                       [](Character&, Character& perched) {
                                                           perched.Agent->Warp(kOnPlateau +
                                                                               Vector3(0, 0, 1.5f));
                                                       },
                                                       true},
                                           LeftOutCase{"UnitWalksOff",
                                                       [](Character& archer, Character&) {
                                                           archer.Agent->SetDestination({-4, 0, -3});
                                                       },
                                                       false},
                                           LeftOutCase{"UnitCarriedAndPutDown",
                                                       [](Character& archer, Character&) {
                                                           archer.Fire(UnitTrigger::GodStart);
                                                           archer.Agent->Warp({-6, 0, 2});
                                                           archer.Fire(UnitTrigger::GodStop);
                                                       },
                                                       true}),
                         [](const auto& test) { return std::string(test.param.name); });

// A unit heading for its approach point but held short of it (here it cannot walk at all, as when
// others stand in its way) gives the target up after a few looks instead of waiting for ever,
// stops, and leaves the target out.
TEST_F(ApproachFixture, AUnitHeldShortOfItsApproachPointGivesUpAfterAFewLooks) {
    Character& perched = MakeUnit("perched", kOnPlateau, kMeleeEnemy);
    Character& archer = MakeUnit("archer", {6, 0, -2}, kArcherHero);
    archer.attackRange = 8;
    archer.moveSpeed = 0;
    perched.Init();
    HoldUp(perched);
    archer.Init();
    ASSERT_EQ(archer.CurrentState(), UnitState::Moving);
    // Heading for a point below the plateau, it stops at the point itself.
    ASSERT_EQ(archer.Agent->StoppingDistance(), MovingStateController::kApproachStoppingDistance);

    const int limit = static_cast<int>((MovingStateController::kStuckReplans + 1) *
                                       MovingStateController::kApproachReplanInterval * 60) +
                      10;
    ASSERT_TRUE(StepUntil([&] { return archer.CurrentState() == UnitState::Idle; }, limit))
        << "still " << ToString(archer.CurrentState());
    EXPECT_TRUE(Controller<BaseIdleStateController>(archer).IsLeftOut(perched));
    log.Clear();
    for (int frame = 0; frame < 3 * 60; ++frame)
        world.Step();
    EXPECT_EQ(MovingEntries(), 0);
}

}  // namespace
}  // namespace behaviour_test
