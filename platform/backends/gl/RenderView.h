#pragma once
// What one frame is seen through: the main camera's effective pose (its own, or a virtual
// camera's it blends to) and field of view, on a portrait screen of the window's size.
//
// Camera space: x right, y up, +z ahead (the camera module's convention). OpenGL's eye space looks
// down -z, so the view matrix flips z; that also flips the winding of triangles on screen, which
// the renderer accounts for (front faces are clockwise in window space).

#include <optional>

#include "platform/math/Math.h"

namespace platform {
class World;
}

namespace platform::gl {

struct RenderView {
    static constexpr float kNear = 0.1f;
    static constexpr float kFar = 400.0f;

    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    float verticalFieldOfView = 60;
    Vector2 screenSize{540, 960};  // the game's screen: the window, in window coordinates

    glm::mat4 view{1};
    glm::mat4 projection{1};

    // The main camera's view of the world on a screen of `screenSize`; none without a camera.
    static std::optional<RenderView> OfMainCamera(World& world, Vector2 screenSize);
    static RenderView Make(const Vector3& position, const Quaternion& rotation, float fieldOfView,
                           Vector2 screenSize);

    glm::mat4 ViewProjection() const { return projection * view; }
    Vector3 Right() const { return rotation * Vector3(1, 0, 0); }
    Vector3 Up() const { return rotation * Vector3(0, 1, 0); }
    Vector3 Forward() const { return rotation * Vector3(0, 0, 1); }

    // The screen pixel (origin bottom-left) a world point shows at, and its distance ahead of
    // the camera; none for a point behind the near plane.
    std::optional<Vector3> WorldToScreen(const Vector3& world) const;
    // Screen pixels that one world unit spans at `depth` ahead of the camera.
    float PixelsPerUnitAt(float depth) const;
};

}  // namespace platform::gl
