/*
 * Checks that triangle geometry becomes a mesh with floor just where an agent can stand, and that
 * bad input is refused with a message naming its cause. Tests of the builder alone read the result
 * of NavMeshBuilder::Build, which converts to false on failure and carries the error text. The
 * others build through NavWorld, which holds the mesh, and then ask it for points and paths. Those
 * on NavFixture start from a world that already has its mesh.
 */
#include <gtest/gtest.h>

#include "platform/navigation/NavMeshBuilder.h"
#include "tests/navigation/NavFixture.h"

namespace platform::test {
namespace {

// The corner order decides the sign: swapping two indices of a triangle turns its normal round.
// The result has unit length, so its y can be compared with a fixed threshold. The triangle number
// must be below TriangleCount().
Vector3 Normal(const NavGeometry& g, std::size_t triangle) {
    const Vector3& a = g.vertices[g.indices[3 * triangle]];
    const Vector3& b = g.vertices[g.indices[3 * triangle + 1]];
    const Vector3& c = g.vertices[g.indices[3 * triangle + 2]];
    return math::Normalized(math::Cross(b - a, c - a));
}

TEST(NavGeometryTest, BoxFacesPointOutwardEvenWhenTurned) {
    // The last rotation tilts the box only slightly, so its top still counts as facing up: the top
    // normal's y is cos 20 * cos 10, about 0.925, just over the 0.9 asked for below. A steeper
    // tilt here would need a lower threshold.
    for (const Quaternion& rotation : {math::Identity(), math::Euler({0, 37, 0}), math::Euler({20, 0, 10})}) {
        NavGeometry g;
        g.AddBox({1, 2, 3}, {4, 2, 6}, rotation);
        ASSERT_EQ(g.TriangleCount(), 12u);
        int up = 0;
        for (std::size_t t = 0; t < g.TriangleCount(); ++t) {
            // One corner is enough for the outward test. It lies in the plane of its face, so the
            // dot product is the distance from the centre to that face: 2, 1 or 3 for this box.
            const Vector3& a = g.vertices[g.indices[3 * t]];
            // Outward: the triangle's normal points away from the box centre.
            EXPECT_GT(math::Dot(Normal(g, t), a - Vector3(1, 2, 3)), 0) << "triangle " << t;
            if (Normal(g, t).y > 0.9f)
                ++up;
        }
        EXPECT_EQ(up, 2) << "only the top face is floor";
    }
}

TEST(NavMeshBuilderTest, BadConfigurationNamesTheField) {
    struct Case {
        void (*spoil)(NavMeshConfig&);
        const char* message;
    };
    const Case cases[] = {
        {[](NavMeshConfig& c) { c.cellSize = 0; }, "NavMeshConfig.cellSize: must be greater than 0"},
        {[](NavMeshConfig& c) { c.agentHeight = -1; }, "NavMeshConfig.agentHeight: must be greater than 0"},
        {[](NavMeshConfig& c) { c.agentRadius = NAN; }, "NavMeshConfig.agentRadius: must be a finite number"},
        {[](NavMeshConfig& c) { c.agentMaxSlope = 90; },
         "NavMeshConfig.agentMaxSlope: must be less than 90 degrees"},
        {[](NavMeshConfig& c) { c.maxVertsPerPolygon = 7; },
         "NavMeshConfig.maxVertsPerPolygon: must be from 3 to 6"},
    };
    for (const Case& c : cases) {
        // A fresh default config for each case leaves one bad field at a time, so the message can
        // only come from the field just spoiled.
        NavMeshConfig config;
        c.spoil(config);
        const NavMeshBuildResult result = NavMeshBuilder::Build(FixtureGeometry(), config);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, c.message);
    }
}

TEST(NavMeshBuilderTest, BadGeometryNamesTheTriangleOrVertex) {
    NavGeometry g = FixtureGeometry();
    // Index 7 belongs to triangle 7 / 3 = 2, as its second corner; the message gives both numbers.
    g.indices[7] = 9999;
    EXPECT_EQ(NavMeshBuilder::Build(g, {}).error,
              "NavGeometry.indices[7] (triangle 2): vertex 9999 does not exist");

    // Starts again from good geometry, or the bad index above could be reported in place of the
    // bad vertex.
    g = FixtureGeometry();
    g.vertices[3].y = INFINITY;
    EXPECT_EQ(NavMeshBuilder::Build(g, {}).error, "NavGeometry.vertices[3]: not a finite point");

    g = FixtureGeometry();
    // One index short, the list no longer divides into threes. Only the refusal is checked here,
    // not its wording.
    g.indices.pop_back();
    EXPECT_FALSE(NavMeshBuilder::Build(g, {}));
}

TEST(NavMeshBuilderTest, GeometryTooLargeForOneTileIsRefused) {
    NavGeometry g;
    g.AddBox({0, -0.5f, 0}, {5000, 1, 5000});
    NavMeshConfig config;
    // At this cell size the floor needs 5000 / 0.1 = 50000 cells along each side.
    config.cellSize = 0.1f;
    const NavMeshBuildResult result = NavMeshBuilder::Build(g, config);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("use a larger cell size"), std::string::npos) << result.error;
}

TEST(NavMeshBuilderTest, NoWalkableFloorGivesAnEmptyMeshNotAnError) {
    NavGeometry wallOnly;
    wallOnly.AddBox({0, 5, 0}, {0.2f, 10, 10});  // too thin to stand on
    for (const NavGeometry& g : {NavGeometry{}, wallOnly}) {
        NavWorld world;
        // Filled beforehand to show that a successful build clears the caller's string.
        std::string error = "unchanged";
        EXPECT_TRUE(world.Build(g, {}, &error));
        EXPECT_EQ(error, "");
        EXPECT_FALSE(world.HasMesh());
        EXPECT_EQ(world.CalculatePath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Invalid);
        EXPECT_FALSE(world.NearestPoint({0, 0, 0}));
    }
}

TEST_F(NavFixture, FloorTopsAreWalkableAndTheLedgeIsAnIsland) {
    EXPECT_GT(world.Mesh()->PolygonCount(), 0);
    const auto onFloor = world.NearestPoint({-8, 0.3f, -8});
    ASSERT_TRUE(onFloor);
    EXPECT_NEAR(onFloor->y, 0, 0.15f);
    const auto onLedge = world.NearestPoint(kOnLedge + Vector3(0, 0.3f, 0));
    ASSERT_TRUE(onLedge);
    EXPECT_NEAR(onLedge->y, 2, 0.15f);
    // The wall top is too narrow once the agent radius is cut away.
    const auto nearWallTop = world.NearestPoint({0, 2, 0}, {0.2f, 0.5f, 0.2f});
    // The search reaches 0.5 down from y 2, to 1.5, so the floor at 0 cannot answer in place of
    // the wall top.
    EXPECT_FALSE(nearWallTop);
}

// A box taller than an agent has room inside it between its bottom and its top; it must still be
// solid through, straight or turned, with its top floor and nothing under it.
TEST(NavMeshBuilderTest, TallBoxIsSolidThroughWithOnlyItsTopWalkable) {
    for (const Quaternion& rotation : {math::Identity(), math::Euler({0, 30, 0})}) {
        NavGeometry g;
        g.AddBox({0, -0.5f, 0}, {20, 1, 20});
        // Centred at 1.25 and 2.5 high, the box stands on the floor at y 0 and has its top at 2.5.
        g.AddBox({0, 1.25f, 0}, {4, 2.5f, 6}, rotation);
        NavWorld world;
        ASSERT_TRUE(world.Build(g));
        // The farthest of these points is about 1.28 from the box's axis and the nearest side is 2
        // away, so they stay inside at both rotations.
        for (const Vector3 p : {Vector3(0, 0, 0), Vector3(0.8f, 0, 1), Vector3(-0.8f, 0, -1)}) {
            // A polygon whose bounds cover the query may answer with a point beside the box.
            const auto below = world.NearestPoint(p + Vector3(0, 1, 0), {0.05f, 1.1f, 0.05f});
            // The search covers y 1 - 1.1 to 1 + 1.1, that is -0.1 to 2.1: the floor level and the
            // inside of the box, but not its top.
            EXPECT_FALSE(below && Horizontal(*below, p) < 0.05f && below->y < 2.1f)
                << "floor at " << below->y << " inside the box";
            const auto top = world.NearestPoint(p + Vector3(0, 2.5f, 0), {0.05f, 0.3f, 0.05f});
            ASSERT_TRUE(top);
            EXPECT_NEAR(top->y, 2.5f, 0.15f);
            // Asked for a point within the box itself, the mesh has none inside the solid box,
            // and the top's own.
            EXPECT_FALSE(world.NearestPointWithin(p + Vector3(0, 1, 0), 0.05f, 1.1f));
            // Compares the optionals exactly: both queries must give the very same point.
            EXPECT_EQ(world.NearestPointWithin(p + Vector3(0, 2.5f, 0), 0.05f, 0.3f), top);
        }
        EXPECT_EQ(world.CalculatePath({-8, 0, -8}, {0, 2.5f, 0}).status, NavPathStatus::Partial);
    }
}

TEST_F(NavFixture, FailedRebuildLeavesNoMeshAndSaysWhy) {
    NavMeshConfig bad;
    bad.cellHeight = 0;
    std::string error;
    // The fixture's world had a mesh before this call. A failed build drops it, so callers can't
    // count on the old mesh after an error.
    EXPECT_FALSE(world.Build(FixtureGeometry(), bad, &error));
    EXPECT_EQ(error, "NavMeshConfig.cellHeight: must be greater than 0");
    EXPECT_FALSE(world.HasMesh());
}

}  // namespace
}  // namespace platform::test
