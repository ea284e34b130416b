#pragma once
// Rays in world space, and the ray a camera sends through a point of the screen.

#include "platform/math/Math.h"

namespace platform::physics {

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};  // unit length when made by ScreenPointToRay

    Vector3 GetPoint(float distance) const { return origin + math::Normalized(direction) * distance; }
};

// What a perspective camera sees from: its pose, its vertical field of view and the screen.
struct CameraView {
    Vector3 position{0};
    Quaternion rotation = math::Identity();  // the camera looks along its +z, its up is +y
    float verticalFieldOfView = 60;          // degrees, top to bottom edge of the screen
    float screenWidth = 1080;                // pixels
    float screenHeight = 1920;               // pixels
};

// The ray from the camera through a screen point in pixels, origin at the bottom-left corner and
// y up (the pointer's convention). The ray starts at the camera's position; its direction is unit
// length. Points off the screen give rays outside the view, as a drag past the edge should. A
// screen with no area, or a field of view outside (0, 180), gives the camera's forward ray.
Ray ScreenPointToRay(const CameraView& camera, Vector2 screenPoint);

}  // namespace platform::physics
