#include <gtest/gtest.h>

#include "tests/navigation/NavFixture.h"

namespace platform::test {
namespace {

TEST_F(NavFixture, PathAroundTheWallIsCompleteAndLongerThanTheStraightLine) {
    const NavPath path = world.CalculatePath(kSouth, kNorth);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u) << "it must turn round an end of the wall";
    EXPECT_GT(PathLength(path), math::Distance(kSouth, kNorth) + 1.0f);
    EXPECT_LT(Horizontal(path.corners.front(), kSouth), 0.01f);
    EXPECT_LT(Horizontal(path.corners.back(), kNorth), 0.01f);
    for (const Vector3& corner : path.corners) {
        // Corners keep the agent radius off the wall's footprint (x -5..5, z -0.5..0.5).
        const bool inWall = std::fabs(corner.x) < 5.4f && std::fabs(corner.z) < 0.9f;
        EXPECT_FALSE(inWall) << corner.x << ", " << corner.z;
    }
}

TEST_F(NavFixture, UnreachableOrFarEndsGivePartialPathsToTheClosestPoint) {
    struct Case {
        const char* what;
        Vector3 to;
    };
    const Case cases[] = {
        {"on the ledge", kOnLedge},
        {"far off the mesh", {100, 0, 100}},
        {"under the floor", {-5, -3, -5}},
        {"inside the wall", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NavPath path = world.CalculatePath(kSouth, c.to);
        EXPECT_EQ(path.status, NavPathStatus::Partial);
        ASSERT_FALSE(path.corners.empty());
        EXPECT_NEAR(path.corners.back().y, 0, 0.15f) << "the end stays on the floor the start is on";
    }
    // On the ledge, the path ends at the foot of the ledge, not on top.
    const NavPath toLedge = world.CalculatePath(kSouth, kOnLedge);
    EXPECT_LT(Horizontal(toLedge.corners.back(), kOnLedge), 3.0f);
}

TEST_F(NavFixture, StartAwayFromTheMeshIsInvalid) {
    for (const Vector3& from : {Vector3(100, 0, 100), Vector3(0, 30, -5), Vector3(NAN, 0, 0)}) {
        const NavPath path = world.CalculatePath(from, kNorth);
        EXPECT_EQ(path.status, NavPathStatus::Invalid);
        EXPECT_TRUE(path.corners.empty());
        EXPECT_EQ(PathLength(path), 0);
    }
}

TEST_F(NavFixture, NearbyEndsCountAsReached) {
    // A point a little off the floor, or within the radius band along a wall, is where a unit
    // standing there would be.
    for (const Vector3& to : {Vector3(-8, 0.3f, 8), Vector3(-2, 0, 0.8f), Vector3(9.6f, 0, -5)}) {
        EXPECT_EQ(world.CalculatePath(kSouth, to).status, NavPathStatus::Complete) << to.x << ", " << to.z;
    }
}

TEST_F(NavFixture, PathBufferIsReusedAndReset) {
    NavPath path;
    EXPECT_EQ(world.CalculatePath(kSouth, kNorth, path), NavPathStatus::Complete);
    EXPECT_EQ(world.CalculatePath({100, 0, 100}, kNorth, path), NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST(PathLengthTest, SumsStraightLegs) {
    EXPECT_EQ(PathLength(std::vector<Vector3>{}), 0);
    EXPECT_EQ(PathLength(std::vector<Vector3>{{1, 2, 3}}), 0);
    EXPECT_FLOAT_EQ(PathLength(std::vector<Vector3>{{0, 0, 0}, {3, 4, 0}, {3, 4, 2}}), 7);
}

}  // namespace
}  // namespace platform::test

namespace platform::test {
namespace {

// A start found once serves many paths: the same corners and status as finding it each time,
// and a complete path is never shorter than the distance across from its start to the point
// asked for, less the end's reach (the bound the melee search stops on).
TEST_F(NavFixture, PathsFromOneStartMatchPathsFromThePointAndKeepTheirBound) {
    const Vector3 froms[] = {kSouth, {-8, 0, -8}, {7.5f, 0.3f, -2}};
    const std::optional<NavPathStart> none = world.PathStart({0, 50, 0});
    EXPECT_FALSE(none);
    int complete = 0;
    for (const Vector3& from : froms) {
        const std::optional<NavPathStart> start = world.PathStart(from);
        ASSERT_TRUE(start);
        for (float x = -9.5f; x <= 9.5f; x += 1.9f) {
            for (float z = -9.5f; z <= 9.5f; z += 1.9f) {
                for (const float y : {0.0f, 0.25f, 2.0f}) {
                    const Vector3 to{x, y, z};
                    NavPath once;
                    NavPath each;
                    EXPECT_EQ(world.CalculatePath(*start, to, once), world.CalculatePath(from, to, each));
                    EXPECT_EQ(once.corners, each.corners);
                    if (once.status != NavPathStatus::Complete)
                        continue;
                    ++complete;
                    const float across = std::hypot(to.x - start->point.x, to.z - start->point.z);
                    EXPECT_GE(PathLength(once), across - world.CompletePathEndReach())
                        << "from " << from.x << "," << from.z << " to " << x << "," << y << "," << z;
                }
            }
        }
    }
    EXPECT_GT(complete, 100);
}

// A top nothing walks up to still leads down: one-way jumps from its edges to the floor below.
TEST_F(NavFixture, TheLedgeHasJumpsDownToTheFloorAndNoWayUp) {
    const NavMesh& mesh = *world.Mesh();
    ASSERT_GT(mesh.JumpCount(), 3) << "links along its edges";
    for (int i = 0; i < mesh.JumpCount(); ++i) {
        const NavMesh::Jump jump = mesh.JumpAt(i);
        SCOPED_TRACE(::testing::Message() << "jump " << i << " from " << jump.from.x << ", " << jump.from.z);
        EXPECT_NEAR(jump.from.y, 2, 0.2f) << "only the ledge's top has jumps";
        EXPECT_NEAR(jump.to.y, 0, 0.2f);
        const bool underLedge = std::abs(jump.to.x - 6) < 2.1f && std::abs(jump.to.z - 6) < 2.1f;
        EXPECT_FALSE(underLedge) << "lands beside the ledge at " << jump.to.x << ", " << jump.to.z;
        EXPECT_LE(Horizontal(jump.from, jump.to), 2.5f);
    }
    const NavPath down = world.CalculatePath(kOnLedge, kSouth);
    EXPECT_EQ(down.status, NavPathStatus::Complete);
    EXPECT_NEAR(down.corners.back().y, 0, 0.15f);
    EXPECT_EQ(world.CalculatePath(kSouth, kOnLedge).status, NavPathStatus::Partial) << "no jump leads up";

    const auto wayDown = world.WayDown(kOnLedge);
    ASSERT_TRUE(wayDown.has_value());
    EXPECT_NEAR(wayDown->to.y, 0, 0.2f);
    EXPECT_FALSE(world.WayDown(kSouth).has_value()) << "the floor is as low as it goes";
}

// No jump crosses what stands higher than the top: a plateau with a tall wall close along one side
// and a higher block against another has jumps only where the way down is open.
TEST(NavJumpTest, NoJumpCrossesAWallOrABlockHigherThanTheTop) {
    NavGeometry g;
    g.AddBox({0, -0.5f, 0}, {24, 1, 24});
    g.AddBox({0, 1, 0}, {4, 2, 4});        // the plateau, x and z -2..2
    g.AddBox({2.8f, 2, 0}, {0.4f, 4, 8});  // a tall thin wall 0.6 off its +x side
    g.AddBox({0, 2, -3.5f}, {8, 4, 3});    // a higher block against its -z side
    NavWorld world;
    ASSERT_TRUE(world.Build(g));
    const NavMesh& mesh = *world.Mesh();
    int fromPlateau = 0;
    for (int i = 0; i < mesh.JumpCount(); ++i) {
        const NavMesh::Jump jump = mesh.JumpAt(i);
        if (std::abs(jump.from.y - 2) > 0.3f)
            continue;  // from the block's own top
        ++fromPlateau;
        EXPECT_LT(jump.to.x, 2.6f) << "over the wall, from " << jump.from.x << ", " << jump.from.z;
        EXPECT_GT(jump.to.z, -2.0f) << "through the block, from " << jump.from.x << ", " << jump.from.z;
    }
    EXPECT_GT(fromPlateau, 2) << "the -x and +z sides are open";
}

}  // namespace
}  // namespace platform::test
