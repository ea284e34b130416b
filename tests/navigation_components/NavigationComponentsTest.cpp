#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "platform/navigation/components/NavigationSurface.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/Collider.h"

namespace {

using namespace platform;

// Flat ground 20 x 20 on "Ground", a wall across the middle on "Obstacle" with a gap at one end,
// and a crate on "Raycast" that must not count as walkable geometry.
struct NavScene : ::testing::Test {
    World world;
    Scene& scene = world.CreateScene("Location");
    NavigationSurface* surface = nullptr;

    void SetUp() override {
        physics::LoadCurrentLayers("assets/layers.json");
        AddBox("ground", "Ground", {0, -0.5f, 0}, {20, 1, 20});
        AddBox("wall", "Obstacle", {-2, 1, 0}, {16, 2, 1});
        AddBox("crate", "Raycast", {0, 0.5f, 6}, {2, 1, 2});
        surface = &scene.CreateObject("surface").AddComponent<NavigationSurface>();
    }

    void AddBox(const std::string& name, const std::string& layer, Vector3 position, Vector3 size) {
        GameObject& o = scene.CreateObject(name);
        o.layer = physics::LayerIndex(layer);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().size = size;
    }

    NavigationAgent& AddAgent(Vector3 position) {
        GameObject& o = scene.CreateObject("unit");
        o.transform().SetPosition(position);
        return o.AddComponent<NavigationAgent>();
    }
};

TEST_F(NavScene, TheSurfaceBuildsFromItsLayersAndTheAgentWalksAroundTheWall) {
    NavigationAgent& agent = AddAgent({-4, 0, -5});
    ASSERT_TRUE(surface->BuildNavMesh());
    NavPath path;
    EXPECT_EQ(agent.CalculatePath({-4, 0, 5}, path), NavPathStatus::Complete);
    EXPECT_GT(PathLength(path), 10.0f);  // round the wall's end, not through it
    // The crate is no floor: its top cannot be reached, only the ground beside it.
    EXPECT_EQ(agent.CalculatePath({0, 1, 6}, path), NavPathStatus::Partial);
    EXPECT_LT(path.corners.back().y, 0.5f);

    agent.SetDestination({-4, 0, 5});
    EXPECT_GT(agent.RemainingDistance(), 10.0f);  // planned at once
    world.StepFrames(60 * 15);
    const Vector3 p = agent.transform().position();
    EXPECT_NEAR(p.x, -4, 0.3);
    EXPECT_NEAR(p.z, 5, 0.3);
}

TEST_F(NavScene, ADisabledAgentStaysAndAWarpWhileDisabledTakesEffectOnEnable) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavigationAgent& agent = AddAgent({-6, 0, -5});
    agent.SetDestination({-6, 0, -1});
    agent.SetEnabled(false);
    world.StepFrames(60);
    EXPECT_NEAR(agent.transform().position().z, -5, 1e-3);

    agent.Warp({4, 0, 5});  // the transform moves at once, the agent waits
    EXPECT_NEAR(agent.transform().position().x, 4, 1e-3);
    world.StepFrames(10);
    EXPECT_NEAR(agent.transform().position().x, 4, 1e-3);

    agent.SetEnabled(true);
    world.StepFrames(1);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_NEAR(agent.transform().position().x, 4, 0.2);
}

TEST_F(NavScene, AgentsMadeBeforeTheBuildJoinTheMeshAtTheirPositions) {
    NavigationAgent& agent = AddAgent({5, 0, 5});
    EXPECT_FALSE(agent.IsOnNavMesh());
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(agent.IsOnNavMesh());
    world.StepFrames(5);
    EXPECT_NEAR(agent.transform().position().x, 5, 0.2);
}

}  // namespace
