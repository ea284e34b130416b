/*
 * Checks the math helpers against values worked out by hand: rotations in degrees, and edge inputs
 * such as zero vectors and out-of-range factors.
 */
#include <gtest/gtest.h>

#include "platform/math/Math.h"

namespace {

using namespace platform;

TEST(MathTest, EulerRoundTripsAndYawTurnsForward) {
    const Vector3 cases[] = {{0, 0, 0}, {0, 180, 0}, {30, 45, 0}, {10, 270, 20}, {0, 90, 0}};
    for (const Vector3& e : cases) {
        const Vector3 back = math::EulerAngles(math::Euler(e));
        // Compares rotations, not angle triples, because one rotation has several triples: a yaw
        // of 270 may come back as -90.
        EXPECT_LT(math::Angle(math::Euler(back), math::Euler(e)), 1e-2f) << e.x << "," << e.y << "," << e.z;
    }
    const Vector3 f = math::Euler({0, 90, 0}) * math::Forward();
    EXPECT_NEAR(f.x, 1, 1e-6);
}

TEST(MathTest, LookRotationAndRotateTowards) {
    const Quaternion q = math::LookRotation({1, 0, 0});
    const Vector3 f = q * math::Forward();
    EXPECT_NEAR(f.x, 1, 1e-6);
    EXPECT_EQ(math::LookRotation({0, 0, 0}), math::Identity());
    const Quaternion half = math::RotateTowards(math::Identity(), q, 45);
    EXPECT_NEAR(math::Angle(math::Identity(), half), 45, 1e-3);
    // q is 90 degrees from identity, so a step of 180 must stop at q and not overshoot.
    EXPECT_EQ(math::RotateTowards(math::Identity(), q, 180), q);
}

TEST(MathTest, ShortVectorsNormaliseToZeroAndLerpClamps) {
    EXPECT_EQ(math::Normalized({0, 0, 0}), Vector3(0));
    EXPECT_FLOAT_EQ(math::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    // Truncation towards zero would give 0 here.
    EXPECT_EQ(math::FloorToInt(-0.5f), -1);
    EXPECT_EQ(math::CeilToInt(0.1f), 1);
}

}  // namespace
