/*
 * Checks that points of the screen become rays that land where geometry says they should. A camera
 * looking straight down at a flat ground makes the expected points simple: offsets on the screen
 * map linearly to offsets on the ground. The rays are cast into a real CollisionWorld, so the ray
 * and the hit are tested together; a second test covers views from which no proper ray can be
 * computed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/CollisionWorld.h"

namespace platform::physics {
namespace {

// A camera 20 above the ground looking straight down, the top of the screen towards +z.
CameraView LookingDown() {
    CameraView camera;
    camera.position = {0, 20, 0};
    // A quarter turn about x brings the forward axis +z down to -y and the up axis +y round to +z.
    camera.rotation = math::Euler({90, 0, 0});
    camera.verticalFieldOfView = 60;
    camera.screenWidth = 1080;
    camera.screenHeight = 1920;
    return camera;
}

TEST(ScreenPointToRay, PointsOfTheScreenHitTheGroundBelowThem) {
    CollisionWorld world;
    ColliderDesc ground;
    ground.shape = BoxShape::FromSize({200, 1, 200});
    // The slab is 1 thick, so its top face lies at y = 0.
    ground.pose.position = {0, -0.5f, 0};
    ground.layer = 1;
    world.Add(ground);

    const CameraView camera = LookingDown();
    // Half of the 60 degree view is 30, and 20 * tan(30) is about 11.55. The width follows from
    // the screen's proportions: 11.55 * 1080 / 1920 is about 6.5.
    const float halfHeight = 20 * std::tan(30 * math::kDegToRad);  // ground seen from centre to top edge
    const float halfWidth = halfHeight * 1080.0f / 1920.0f;
    struct Case {
        Vector2 screen;
        Vector3 ground;
    };
    // Screen points count from the bottom left with y upwards, so y = 0 lands at -z. In the last
    // row 192 of the 960 pixels from centre to edge is 0.2 of the half height.
    const Case cases[] = {
        {{540, 960}, {0, 0, 0}},
        {{540, 1920}, {0, 0, halfHeight}},
        {{540, 0}, {0, 0, -halfHeight}},
        {{1080, 960}, {halfWidth, 0, 0}},
        {{0, 0}, {-halfWidth, 0, -halfHeight}},
        {{540, 960 + 192}, {0, 0, halfHeight * 0.2f}},  // a tenth of the screen higher up
    };
    for (const Case& c : cases) {
        const Ray ray = ScreenPointToRay(camera, c.screen);
        EXPECT_EQ(ray.origin, camera.position);
        EXPECT_NEAR(math::Length(ray.direction), 1, 1e-5f);
        RaycastHit hit;
        ASSERT_TRUE(world.Raycast(ray, kInfiniteDistance, LayerMask::Of(1), hit))
            << c.screen.x << "," << c.screen.y;
        EXPECT_LE(math::Distance(hit.point, c.ground), 1e-3f)
            << c.screen.x << "," << c.screen.y << " -> " << hit.point.x << ", " << hit.point.y << ", "
            << hit.point.z;
    }
}

TEST(ScreenPointToRay, UnusableViewGivesTheForwardRay) {
    CameraView camera = LookingDown();
    // A height of zero leaves no proportions to compute, so the camera's forward direction,
    // straight down here, is the answer, free of NaN.
    camera.screenHeight = 0;
    const Ray ray = ScreenPointToRay(camera, {10, 10});
    EXPECT_LE(math::Distance(ray.direction, Vector3(0, -1, 0)), 1e-5f);
    // Starts again from a good view so that the zero angle is the only thing wrong.
    camera = LookingDown();
    camera.verticalFieldOfView = 0;
    EXPECT_LE(math::Distance(ScreenPointToRay(camera, {10, 10}).direction, Vector3(0, -1, 0)), 1e-5f);
}

}  // namespace
}  // namespace platform::physics
