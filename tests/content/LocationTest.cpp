// The shipped locations are played as designed: open ground with obstacles to walk around, and
// a plateau in every step that no path reaches.

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "platform/core/World.h"
#include "platform/navigation/components/NavigationSurface.h"
#include "platform/navigation/components/NavigationSystem.h"
#include "platform/physics/Layers.h"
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

INSTANTIATE_TEST_SUITE_P(Shipped, LocationTest, ::testing::Values("Location_1", "Location_2"));

}  // namespace
