// The shipped locations are played as designed: open ground with obstacles to walk around, and
// a plateau in every step that no path reaches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Registration.h"
#include "platform/core/World.h"
#include "platform/navigation/components/NavigationSurface.h"
#include "platform/navigation/components/NavigationSystem.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/Collider.h"
#include "platform/physics/components/PhysicsWorld.h"
#include "platform/scenes/SceneLoader.h"

namespace {

using namespace platform;

class LocationTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        physics::LoadCurrentLayers("assets/layers.json");
        app::RegisterAllComponents(registry);
        loader = std::make_unique<SceneLoader>(world, registry);
        loader->LoadAdditive(GetParam());
        world.Step();
        surface = world.FindFirstObjectOfType<NavigationSurface>();
        ASSERT_NE(surface, nullptr);
        ASSERT_TRUE(surface->BuildNavMesh());
    }
    void TearDown() override { loader.reset(); }

    NavPath Path(Vector3 from, Vector3 to) {
        return NavigationSystem::Of(world).navWorld().CalculatePath(from, to);
    }

    World world;
    ComponentRegistry registry;
    std::unique_ptr<SceneLoader> loader;
    NavigationSurface* surface = nullptr;
};

TEST_P(LocationTest, EveryStepIsWalkableAndItsPlateauIsOutOfReach) {
    for (int step = 0; step < 4; ++step) {
        const float z0 = -20.0f * static_cast<float>(step);
        const NavPath across = Path({-5, 0, z0 - 2}, {-5, 0, z0 - 18});
        EXPECT_EQ(across.status, NavPathStatus::Complete) << "step " << step;
        const NavPath toPlateau = Path({-5, 0, z0 - 2}, {6, 2.5f, z0 - 12});
        EXPECT_EQ(toPlateau.status, NavPathStatus::Partial) << "step " << step;
    }
    // From one step to the next, the way the survivors march.
    EXPECT_EQ(Path({0, 0, -3}, {0, 0, -63}).status, NavPathStatus::Complete);
}

// What holds for every shipped location, the frost pass's own layout included.
class EveryLocation : public LocationTest {};

// Every rock, wall and plateau is solid through: sampled on a fine grid over its footprint, no
// navmesh point lies anywhere from just under its foot to just under its top. Only a top wide
// enough for a unit may carry floor.
TEST_P(EveryLocation, NoFloorInsideOrUnderAnyObstacle) {
    const NavWorld& nav = NavigationSystem::Of(world).navWorld();
    int obstacles = 0;
    for (BoxCollider* box : world.FindObjectsOfType<BoxCollider>()) {
        const Transform& t = box->transform();
        const Vector3 size = box->size * t.lossyScale();
        if (size.x > 15)
            continue;  // the ground itself
        ++obstacles;
        const Vector3 center = t.TransformPoint(box->center);
        const float bottom = center.y - size.y / 2, top = center.y + size.y / 2;
        // From 0.3 under the foot to 0.3 under the top.
        const float midY = (bottom - 0.3f + top - 0.3f) / 2, halfY = (top - bottom) / 2;
        for (float u = 0.05f; u < 1; u += 0.1f) {
            for (float v = 0.05f; v < 1; v += 0.1f) {
                const Vector3 p(center.x + (u - 0.5f) * size.x, midY, center.z + (v - 0.5f) * size.z);
                // The query box may find a polygon whose bounds cover p while its nearest point
                // lies outside that box; only a point within it counts.
                const auto found = nav.NearestPoint(p, {0.01f, halfY, 0.01f});
                const bool inside = found && std::abs(found->x - p.x) < 0.02f &&
                                    std::abs(found->z - p.z) < 0.02f && std::abs(found->y - midY) <= halfY;
                EXPECT_FALSE(inside) << box->gameObject().name << " at " << p.x << ", " << p.z
                                     << ": navmesh at height " << found->y;
            }
        }
    }
    EXPECT_GT(obstacles, 8);
}

// Rocks, walls and plateaus stop the rays cast against "Ground": the hand's carry ray lands on
// them, not on the ground hidden behind, and an archer does not shoot through them.
TEST_P(EveryLocation, EveryObstacleBlocksTheRaysCastAgainstTheGround) {
    const auto ground = physics::LayerMask::GetMask({"Ground"});
    PhysicsWorld& physicsWorld = world.Service<PhysicsWorld>();
    for (BoxCollider* box : world.FindObjectsOfType<BoxCollider>()) {
        const Transform& t = box->transform();
        const Vector3 size = box->size * t.lossyScale();
        if (size.x > 15)
            continue;
        const Vector3 center = t.TransformPoint(box->center);
        // Across it at chest height (or just under its top, for one lower than a chest), from one
        // side to the other, as an archer's sight would go.
        const float height = std::min(1.2f, center.y + size.y / 2 - 0.1f);
        const Vector3 from = center + Vector3(-size.x, height - center.y, 0);
        RaycastHit hit;
        EXPECT_TRUE(physicsWorld.Raycast(from, {1, 0, 0}, 2 * size.x, ground, hit)) << box->gameObject().name;
        // From above, as the carry ray comes down on it.
        ASSERT_TRUE(physicsWorld.Raycast(center + Vector3(0, 10, 0), {0, -1, 0}, 20, ground, hit));
        EXPECT_NEAR(hit.point.y, center.y + size.y / 2, 1e-3f) << box->gameObject().name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LocationTest, ::testing::Values("Location_1", "Location_2"));
INSTANTIATE_TEST_SUITE_P(Shipped, EveryLocation, ::testing::Values("Location_1", "Location_2", "Location_3"));

}  // namespace
