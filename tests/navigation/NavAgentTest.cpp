/*
 * Sends agents across a NavWorld, steps its clock and checks what it reports of them: distance
 * left, path status, arrival, velocity, facing and hop. The NavFixture tests start from a world
 * already built with the wall and the ledge, set up anew for each test; the NavWorldTest cases at
 * the end build their own, to see agents without a mesh and a crowd with little room. Distance,
 * status and arrival are expected to be right straight after SetDestination, while walking takes
 * Update. RunUntil asks its condition before each step and once at the end, so a condition can
 * also gather values frame by frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/navigation/NavFixture.h"

namespace platform::test {
namespace {

// A single NaN or infinite component makes this false. NaN has to be looked for like this, since
// it compares unequal even to itself.
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The wall lies between kSouth and kNorth, so the way leads round one of its ends and is longer
// than the straight 10. The distance is checked against a separately calculated path before any
// Update: a caller that waits on RemainingDistance right after SetDestination would take a
// leftover 0 for having arrived.
TEST_F(NavFixture, RemainingDistanceIsRightStraightAfterSettingADestination) {
    const NavAgentHandle agent = world.AddAgent(kSouth);
    EXPECT_EQ(world.RemainingDistance(agent), 0) << "nowhere to go yet";
    ASSERT_TRUE(world.SetDestination(agent, kNorth));
    const float expected = PathLength(world.CalculatePath(kSouth, kNorth));
    EXPECT_NEAR(world.RemainingDistance(agent), expected, 0.05f);
    EXPECT_EQ(world.PathStatus(agent), NavPathStatus::Complete);
    EXPECT_FALSE(world.Arrived(agent));

    // It falls as the agent walks, and the agent gets there.
    world.Update(0.5f);
    EXPECT_LT(world.RemainingDistance(agent), expected - 1.0f);
    EXPECT_TRUE(RunUntil([&] { return world.Arrived(agent); }, 20));
    EXPECT_LT(Horizontal(world.Position(agent), kNorth), 0.1f);
    EXPECT_LT(world.RemainingDistance(agent), 0.1f);
}

TEST_F(NavFixture, StopsAtTheStoppingDistance) {
    NavAgentParams params;
    params.stoppingDistance = 1.6f;
    const NavAgentHandle agent = world.AddAgent({-8, 0, -5}, params);
    world.SetDestination(agent, {8, 0, -5});
    ASSERT_TRUE(RunUntil([&] { return world.Arrived(agent); }, 20));
    EXPECT_LE(world.RemainingDistance(agent), 1.6f) << "standing counts as within the stopping distance";
    // Let it brake to a stand: it does not run on to the point.
    RunUntil([] { return false; }, 2);
    EXPECT_LT(math::Length(world.Velocity(agent)), 0.05f);
    // The agent counted as arrived at 1.6 or less, and the 0.4 down to 1.2 is left for braking.
    // One that ran on to the point would end up near 0.
    EXPECT_GT(Horizontal(world.Position(agent), {8, 0, -5}), 1.2f);

    // A destination within the stopping distance is reached at once.
    world.SetDestination(agent, world.Position(agent) + Vector3(0.5f, 0, 0));
    // No Update lies in between: 0.5 is less than the stopping distance of 1.6, so arrival must
    // hold straight after SetDestination.
    EXPECT_TRUE(world.Arrived(agent));
}

TEST_F(NavFixture, ArrivalIsSeenByWaitingForTheStoppingDistance) {
    // A march waits while the remaining distance is greater than the stopping distance; an agent
    // that stands still short of it by less than the arrival slack must not keep it waiting.
    for (const float stop : {0.0f, 0.3f, 0.8f}) {
        NavAgentParams params;
        params.stoppingDistance = stop;
        const NavAgentHandle agent = world.AddAgent({-8, 0, -5}, params);
        world.SetDestination(agent, {3, 0, -1});
        // The condition has no tolerance. With a stop of 0 it needs a reported distance of exactly
        // 0 or less, so a leftover of a centimetre would use up the 20 s and fail.
        EXPECT_TRUE(RunUntil([&] { return world.RemainingDistance(agent) <= stop; }, 20)) << "stop " << stop;
        EXPECT_TRUE(world.Arrived(agent)) << "stop " << stop;
        // The next round starts another agent at the same point towards the same goal; one left
        // standing there would be in its way.
        world.RemoveAgent(agent);
    }
}

// The ledge top is mesh, but no path leads up to it, so the plan is Partial and ends at the
// nearest place it can reach. The distance counts to the end of that partial path, not to the
// ledge, and arrival is judged there too; otherwise a caller waiting for the agent would wait for
// good. The final height near 0 shows that it stayed on the floor.
TEST_F(NavFixture, UnreachableDestinationIsWalkedToItsClosestPointAndEnds) {
    const NavAgentHandle agent = world.AddAgent(kSouth);
    world.SetDestination(agent, kOnLedge);
    EXPECT_EQ(world.PathStatus(agent), NavPathStatus::Partial);
    const float planned = world.RemainingDistance(agent);
    EXPECT_NEAR(planned, PathLength(world.CalculatePath(kSouth, kOnLedge)), 0.05f);
    EXPECT_TRUE(RunUntil([&] { return world.Arrived(agent); }, 20));
    EXPECT_NEAR(world.Position(agent).y, 0, 0.15f);
}

TEST_F(NavFixture, WarpWhileDisabledStartsThereOnEnable) {
    const NavAgentHandle agent = world.AddAgent(kSouth);
    world.SetDestination(agent, kNorth);
    world.Update(0.2f);
    // Disabling in mid-walk takes the agent off the mesh and drops its velocity, but keeps its
    // destination, which the end of this test relies on.
    world.SetEnabled(agent, false);
    EXPECT_FALSE(world.IsOnNavMesh(agent));
    EXPECT_EQ(world.Velocity(agent), Vector3(0));

    const Vector3 drop(-7, 0.8f, 7);  // let go a little above the floor
    // While the agent is disabled, Warp stores the point as given, with its height of 0.8. It is
    // put down on the floor when it is enabled, which changes the height and leaves x and z alone.
    EXPECT_TRUE(world.Warp(agent, drop));
    for (int i = 0; i < 30; ++i)
        world.Update(1.0f / 60);
    EXPECT_EQ(world.Position(agent), drop) << "a disabled agent does not move";

    world.SetEnabled(agent, true);
    EXPECT_TRUE(world.IsOnNavMesh(agent));
    EXPECT_LT(Horizontal(world.Position(agent), drop), 0.01f);
    EXPECT_NEAR(world.Position(agent).y, 0, 0.15f) << "enabling puts it on the mesh";
    // It keeps its destination and plans it from where it now stands.
    EXPECT_NEAR(world.RemainingDistance(agent), PathLength(world.CalculatePath(drop, kNorth)), 0.1f);
    EXPECT_TRUE(RunUntil([&] { return world.Arrived(agent); }, 20));
}

TEST_F(NavFixture, WarpClearsArrivalAndReplans) {
    // A walk of just 2, so that the agent has truly arrived before it is warped.
    const NavAgentHandle agent = world.AddAgent({-8, 0, 8});
    world.SetDestination(agent, {-8, 0, 6});
    ASSERT_TRUE(RunUntil([&] { return world.Arrived(agent); }, 10));
    EXPECT_TRUE(world.Warp(agent, kSouth));
    EXPECT_FALSE(world.Arrived(agent));
    EXPECT_LT(Horizontal(world.Position(agent), kSouth), 0.01f);
    // The warp keeps the old destination, {-8, 0, 6}. From kSouth that is 8 away in x and 11 in z,
    // about 13.6 in a straight line and more round the wall, so a distance over 10 means the path
    // was planned anew from the new place.
    EXPECT_GT(world.RemainingDistance(agent), 10.0f);

    EXPECT_FALSE(world.Warp(agent, {100, 0, 100})) << "no mesh near there";
    // A warp that fails leaves the agent off the mesh instead of at its old place; a later warp to
    // a point with mesh brings it back.
    EXPECT_FALSE(world.IsOnNavMesh(agent));
    EXPECT_TRUE(world.Warp(agent, kSouth));
    EXPECT_TRUE(world.IsOnNavMesh(agent));
}

TEST_F(NavFixture, FollowerRetargetingEveryFrameKeepsMovingAndArrives) {
    // A melee unit: it cannot get nearer than the two bodies allow, so it stops short of them.
    NavAgentParams params;
    params.stoppingDistance = 1.6f;
    const NavAgentHandle follower = world.AddAgent({-8, 0, -8}, params);
    NavAgentParams slower;
    slower.speed = 1.5f;
    const NavAgentHandle leader = world.AddAgent({-8, 0, 8}, slower);
    world.SetDestination(leader, {8, 0, 8});

    bool caughtUp = false;
    float stillFrames = 0;
    for (int frame = 0; frame < 60 * 20 && !caughtUp; ++frame) {
        // The destination is where the leader stood before this step. During the step the leader
        // walks on by 1.5 / 60 = 0.025 at its full speed, which the 0.1 allowed in the last check
        // covers.
        world.SetDestination(follower, world.Position(leader));
        world.Update(1.0f / 60);
        // The first half second is left out, as the follower starts from a stand. The loop ends on
        // arrival, so standing beside the leader is not counted as starving.
        if (frame > 30 && math::Length(world.Velocity(follower)) < 0.1f)
            ++stillFrames;
        caughtUp = world.Arrived(follower);
    }
    EXPECT_TRUE(caughtUp);
    EXPECT_EQ(stillFrames, 0) << "a new destination every frame must not starve it of a path";
    EXPECT_LT(Horizontal(world.Position(follower), world.Position(leader)), 1.6f + 0.1f);
}

TEST_F(NavFixture, ZeroAndLongStepsLeaveEveryAgentFinite) {
    std::vector<NavAgentHandle> agents;
    // Starts run from x = -9 to 7.5 and each goal has the sign of x turned round, so the paths
    // cross in the middle and the agents have to avoid one another.
    for (int i = 0; i < 12; ++i) {
        const float x = -9 + 1.5f * static_cast<float>(i);
        agents.push_back(world.AddAgent({x, 0, -8}));
        world.SetDestination(agents.back(), {-x, 0, 8});
    }
    // One on its own goal and one stacked exactly on another: the zero-length cases.
    agents.push_back(world.AddAgent({3, 0, -3}));
    world.SetDestination(agents.back(), {3, 0, -3});
    // Same start and same goal as the first agent of the loop, so the direction from one to the
    // other has no length.
    agents.push_back(world.AddAgent({-9, 0, -8}));
    world.SetDestination(agents.back(), {9, 0, 8});

    // A zero step invites a division by zero, a whole second is far longer than a frame, and
    // negative, NaN and infinite steps are no time at all. The values are checked after each step
    // because one NaN would spread through those that follow; the message then names the step that
    // brought it in.
    for (float dt : {0.0f, 1.0f, 0.0f, 1.0f / 60, 1.0f, 1.0f, -1.0f, NAN, INFINITY, 1.0f}) {
        world.Update(dt);
        for (NavAgentHandle agent : agents) {
            ASSERT_TRUE(math::IsFinite(world.Position(agent))) << "dt " << dt;
            ASSERT_TRUE(math::IsFinite(world.Velocity(agent))) << "dt " << dt;
            ASSERT_TRUE(Finite(world.Rotation(agent))) << "dt " << dt;
            ASSERT_TRUE(std::isfinite(world.RemainingDistance(agent))) << "dt " << dt;
            ASSERT_NEAR(world.Position(agent).y, 0, 0.2f) << "stays on the floor";
        }
    }
}

TEST_F(NavFixture, TwoAgentsCrossingDoNotOverlapMuch) {
    const NavAgentHandle a = world.AddAgent({-8, 0, -5});
    const NavAgentHandle b = world.AddAgent({8, 0, -5});
    world.SetDestination(a, {8, 0, -5});
    world.SetDestination(b, {-8, 0, -5});
    float closest = 1e9f;
    // The condition measures the gap each time it is asked, so the nearest moment is found to
    // within a frame. Its result is ignored here, and arrival is checked again below.
    RunUntil(
        [&] {
            closest = std::min(closest, Horizontal(world.Position(a), world.Position(b)));
            return world.Arrived(a) && world.Arrived(b);
        },
        20);
    EXPECT_TRUE(world.Arrived(a) && world.Arrived(b));
    EXPECT_GT(closest, 0.8f) << "two radii of 0.5 keep them 1 apart; a little squeeze is fine";
}

// Standing agents put on one point (or on three) spread out within a second, however they got
// there, and each stays on the mesh.
TEST_F(NavFixture, AgentsStandingOnOnePointArePushedApartWithinASecond) {
    for (int count : {2, 3}) {
        // A new world for each count, so that the pair from the first round does not push the
        // three of the second.
        NavWorld nav;
        ASSERT_TRUE(nav.Build(FixtureGeometry()));
        std::vector<NavAgentHandle> agents;
        for (int i = 0; i < count; ++i)
            agents.push_back(nav.AddAgent({-3, 0, -5}, {.radius = 0.4f}));
        for (int frame = 0; frame < 60; ++frame)
            nav.Update(1.0f / 60);
        // With a radius of 0.4 two agents just touch at 0.8, and 0.6 lets them overlap a little.
        // The inner loop starts at i + 1, so each pair is measured once: 0-1, 0-2 and 1-2 for
        // three agents.
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(nav.IsOnNavMesh(agents[i]));
            for (int j = i + 1; j < count; ++j)
                EXPECT_GT(Horizontal(nav.Position(agents[i]), nav.Position(agents[j])), 0.6f)
                    << count << " agents, " << i << " and " << j;
        }
    }
}

// Two heroes put down on one point and sent on at once (a march from a step's exit): the later is
// moved aside along the mesh before the step, and keeps its path, and the speed it was given
// just before, through that move.
TEST_F(NavFixture, AgentsSentOnFromOnePointBothWalkTheirPaths) {
    const NavAgentHandle first = world.AddAgent({-3, 0, -5});
    const NavAgentHandle second = world.AddAgent({-3, 0, -5});
    // Set before any step, while both agents still share one point. Moving the second aside must
    // carry over this speed as well as the path planned below.
    world.SetSpeed(second, 2.0f);
    ASSERT_TRUE(world.SetDestination(first, {-7, 0, -8}));
    ASSERT_TRUE(world.SetDestination(second, {1, 0, -8}));
    float fastest = 0;
    // Both goals are 5 away (4 in x, 3 in z). At a speed of 2 that is 2.5 s, so 6 s leaves room
    // for speeding up and braking but not for losing the path.
    EXPECT_TRUE(RunUntil(
        [&] {
            fastest = std::max(fastest, math::Length(world.Velocity(second)));
            return world.Arrived(first) && world.Arrived(second);
        },
        6));
    // Together the two bounds show that the speed of 2 was really in force: the agent got near it
    // and did not go past it.
    EXPECT_GT(fastest, 1.5f);
    EXPECT_LE(fastest, 2.0f + 1e-3f) << "the speed given";
    EXPECT_LT(Horizontal(world.Position(first), {-7, 0, -8}), 0.3f);
    EXPECT_LT(Horizontal(world.Position(second), {1, 0, -8}), 0.3f);
}

TEST_F(NavFixture, FacingTurnsTowardsTheVelocityAtTheAngularSpeed) {
    NavAgentParams params;
    params.angularSpeed = 90;
    const NavAgentHandle agent = world.AddAgent({-8, 0, -8}, params);
    world.SetDestination(agent, {8, 0, -8});  // walks along +x; facing starts along +z
    for (int i = 0; i < 6; ++i)
        world.Update(1.0f / 60);  // 0.1 s: at most 9 degrees
    const float turned = math::Angle(math::Identity(), world.Rotation(agent));
    EXPECT_GT(turned, 1.0f);
    EXPECT_LE(turned, 9.0f + 0.01f);
    // A quarter turn at 90 degrees a second takes 1 s, so these 2 s are enough to finish it. The
    // agent still walks along +x then, so its velocity keeps giving the direction to face.
    for (int i = 0; i < 120; ++i)
        world.Update(1.0f / 60);
    EXPECT_NEAR(math::Angle(math::LookRotation({1, 0, 0}), world.Rotation(agent)), 0, 2.0f);
}

TEST_F(NavFixture, StaleHandlesAreHarmless) {
    const NavAgentHandle gone = world.AddAgent(kSouth);
    world.RemoveAgent(gone);
    const NavAgentHandle reused = world.AddAgent(kNorth);
    // The slot is used again, yet the handles differ, so a handle tells more than its slot.
    // Without that, the old handle would now act on the new agent.
    EXPECT_EQ(reused.slot, gone.slot);
    EXPECT_NE(reused, gone);

    // Two kinds of stale handle: one whose slot now belongs to another agent, and one that was
    // never given out. Calls with a result report false or zero, and the others must change
    // nothing.
    for (NavAgentHandle stale : {gone, NavAgentHandle{}}) {
        EXPECT_FALSE(world.Contains(stale));
        EXPECT_FALSE(world.SetDestination(stale, kNorth));
        EXPECT_FALSE(world.Warp(stale, kSouth));
        world.SetSpeed(stale, 10);
        world.SetEnabled(stale, false);
        world.RemoveAgent(stale);
        EXPECT_EQ(world.Position(stale), Vector3(0));
        EXPECT_EQ(world.RemainingDistance(stale), 0);
    }
    // The agent in the reused slot must have come through the calls above untouched. Had the slot
    // alone been compared, its speed would be 10, it would be disabled, or it would be gone.
    EXPECT_TRUE(world.Contains(reused));
    EXPECT_TRUE(world.Enabled(reused));
    EXPECT_EQ(world.Speed(reused), NavAgentParams{}.speed);
    EXPECT_EQ(world.AgentCount(), 1u);
}

// An agent sent from the ledge's top to the floor walks to its edge, hops down and walks on.
TEST_F(NavFixture, AnAgentOnTheLedgeJumpsDownAndWalksOn) {
    const NavAgentHandle agent =
        world.AddAgent(kOnLedge, {.speed = 3.5f, .acceleration = 8, .stoppingDistance = 0.2f});
    ASSERT_TRUE(world.SetDestination(agent, kSouth));
    // Complete here, while the opposite way, from kSouth up to the ledge, is Partial: the ledge
    // can be left by jumping down but not climbed.
    EXPECT_EQ(world.PathStatus(agent), NavPathStatus::Complete);
    float highestHop = 0;
    bool jumped = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Remembered from frame to frame, since Jumping is over again by the time the agent
            // arrives.
            jumped = jumped || world.Jumping(agent);
            highestHop = std::max(highestHop, world.HopHeight(agent));
            // Where it is shown: over the ledge (x and z 4..8, top 2) it is never below the top.
            const Vector3 shown = world.Position(agent) + Vector3(0, world.HopHeight(agent), 0);
            // The ledge spans 2 to either side of 6 in x and z, and 0.05 below its top of 2 is
            // allowed. Hop height must therefore lift the shown agent until it is clear of the
            // edge.
            EXPECT_FALSE(std::abs(shown.x - 6) < 2 && std::abs(shown.z - 6) < 2 && shown.y < 1.95f)
                << "inside the ledge at " << shown.x << ", " << shown.y << ", " << shown.z;
            return world.Arrived(agent);
        },
        15));
    EXPECT_TRUE(jumped);
    EXPECT_GT(highestHop, 0.5f) << "the jump is shown as a hop";
    EXPECT_LT(Horizontal(world.Position(agent), kSouth), 0.3f);
    EXPECT_NEAR(world.Position(agent).y, 0, 0.15f);
    EXPECT_EQ(world.HopHeight(agent), 0) << "none once down";
}

TEST(NavWorldTest, AgentsMadeBeforeTheMeshJoinItWhenBuiltAndAgainOnRebuild) {
    NavWorld world;
    const NavAgentHandle agent = world.AddAgent({-8, 0.5f, -8});
    world.SetDestination(agent, {-8, 0, 8});
    EXPECT_FALSE(world.IsOnNavMesh(agent));
    world.Update(1);
    EXPECT_EQ(world.Position(agent), Vector3(-8, 0.5f, -8)) << "no mesh, no movement";

    ASSERT_TRUE(world.Build(FixtureGeometry()));
    EXPECT_TRUE(world.IsOnNavMesh(agent));
    EXPECT_NEAR(world.Position(agent).y, 0, 0.15f);
    // From z = -8 to z = 8 along x = -8, past the wall, which ends at x = -5: a straight 16. The
    // destination was given before there was a mesh and must have been kept until now.
    EXPECT_NEAR(world.RemainingDistance(agent), 16, 0.2f) << "its destination is planned on the new mesh";

    world.Update(1);
    const Vector3 before = world.Position(agent);
    ASSERT_TRUE(world.Build(FixtureGeometry()));
    EXPECT_LT(Horizontal(world.Position(agent), before), 0.01f) << "a rebuild keeps it where it was";
    EXPECT_TRUE(world.IsOnNavMesh(agent));
    // RunUntil belongs to NavFixture, which this test does not use, so the same loop is written
    // out here: up to 20 s in frames of a sixtieth.
    EXPECT_TRUE([&] {
        for (int i = 0; i < 60 * 20; ++i) {
            if (world.Arrived(agent))
                return true;
            world.Update(1.0f / 60);
        }
        return false;
    }());
}

TEST(NavWorldTest, CrowdGrowsPastItsFirstCapacity) {
    NavWorldConfig config;
    // Ten agents against room for four, so the crowd has to grow while the earlier ones already
    // have destinations.
    config.initialAgentCapacity = 4;
    NavWorld world(config);
    ASSERT_TRUE(world.Build(FixtureGeometry()));
    std::vector<NavAgentHandle> agents;
    for (int i = 0; i < 10; ++i) {
        agents.push_back(world.AddAgent({-9 + 2.0f * static_cast<float>(i), 0, -8}));
        world.SetDestination(agents.back(), {-9 + 2.0f * static_cast<float>(i), 0, -6});
    }
    world.Update(0.5f);  // the first ones keep their way through the re-seating
    for (NavAgentHandle agent : agents) {
        EXPECT_TRUE(world.IsOnNavMesh(agent));
        // All start at z = -8 and head for -6, 2 apart from their neighbours. Being past -7.9
        // after half a second shows that the agents from before the growth and those after it are
        // both walking.
        EXPECT_GT(world.Position(agent).z, -7.9f);
    }
}

}  // namespace
}  // namespace platform::test
