#pragma once
// A small location built in code: a 20 x 20 floor at y = 0, a wall across its middle (x from -5
// to 5, at z = 0) and a ledge 2 high in one corner that no ramp reaches.

#include <gtest/gtest.h>

#include "platform/navigation/NavWorld.h"

namespace platform::test {

inline NavGeometry FixtureGeometry() {
    NavGeometry geometry;
    geometry.AddBox({0, -0.5f, 0}, {20, 1, 20});
    geometry.AddBox({0, 1, 0}, {10, 2, 1});
    geometry.AddBox({6, 1, 6}, {4, 2, 4});
    return geometry;
}

inline constexpr Vector3 kSouth{0, 0, -5};
inline constexpr Vector3 kNorth{0, 0, 5};
inline constexpr Vector3 kOnLedge{6, 2, 6};

class NavFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(world.Build(FixtureGeometry(), {}, &error)) << error;
        ASSERT_TRUE(world.HasMesh());
    }

    // Steps the world in 60 Hz frames until `done` or the time runs out; true when done.
    template <class Done>
    bool RunUntil(Done done, float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0; t < seconds; t += dt) {
            if (done())
                return true;
            world.Update(dt);
        }
        return done();
    }

    NavWorld world;
};

inline float Horizontal(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace platform::test
