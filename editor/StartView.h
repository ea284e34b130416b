#pragma once
// What the player sees of a step at phone size: the Main scene's "Step View" camera (60 degrees
// down the level, 60 degrees of vertical field of view, at x 0 over the step's front edge at the
// step's camera height), on a portrait screen of 1080 by 1920. Used to tell a designer a unit
// stands out of the view, and to draw the screen's edges on the field.

#include <optional>

#include "platform/math/Math.h"

namespace editor {

struct StartView {
    static constexpr float kPitchDegrees = 60;
    static constexpr float kFieldOfViewDegrees = 60;
    static constexpr float kAspect = 1080.0f / 1920.0f;

    float stepZ = 0;          // the step's front edge
    float cameraHeight = 16;  // the step's cameraZ

    // The point on the screen, each axis from -1 (left, bottom) to 1 (right, top); none behind
    // the camera.
    std::optional<platform::Vector2> Project(const platform::Vector3& point) const;
    // Half the width of the ground seen at the depth of `point`, in world units.
    float HalfWidthAt(const platform::Vector3& point) const;
};

}  // namespace editor
