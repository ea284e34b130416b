/*
 * Builds the camera matrices once, in Make, and uses them to project world points to pixels.
 * Changing the pose, field of view or screen size afterwards does not update the matrices, so call
 * Make again.
 */
#include "platform/backends/gl/RenderView.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/World.h"

namespace platform::gl {

RenderView RenderView::Make(const Vector3& position, const Quaternion& rotation, float fieldOfView,
                            Vector2 screenSize) {
    RenderView v;
    v.position = position;
    v.rotation = rotation;
    // NaN fails both comparisons and so also becomes 60.
    v.verticalFieldOfView = (fieldOfView > 0 && fieldOfView < 180) ? fieldOfView : 60;
    // A window of zero height would otherwise divide by zero in the aspect ratio.
    v.screenSize = glm::max(screenSize, Vector2(1, 1));
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
    v.view = glm::scale(glm::mat4(1), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
    v.projection = glm::perspective(v.verticalFieldOfView * math::kDegToRad, v.screenSize.x / v.screenSize.y,
                                    kNear, kFar);
    return v;
}

std::optional<RenderView> RenderView::OfMainCamera(World& world, Vector2 screenSize) {
    const Camera* camera = world.Service<CameraSystem>().MainCamera();
    if (camera == nullptr)
        return std::nullopt;
    return Make(camera->viewPosition(), camera->viewRotation(), camera->fieldOfView, screenSize);
}

std::optional<Vector3> RenderView::WorldToScreen(const Vector3& world) const {
    const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1);
    // With the flipped z, clip.w is the distance ahead of the camera. Points beyond the sides or
    // the far plane still get a result.
    if (clip.w <= kNear)
        return std::nullopt;
    const Vector3 ndc = Vector3(clip) / clip.w;
    return Vector3((ndc.x + 1) * 0.5f * screenSize.x, (ndc.y + 1) * 0.5f * screenSize.y, clip.w);
}

float RenderView::PixelsPerUnitAt(float depth) const {
    // At 60 degrees, 960 pixels high and depth 10, this gives about 83 pixels per unit.
    const float halfHeight = std::tan(verticalFieldOfView * 0.5f * math::kDegToRad);
    return depth > 0 ? screenSize.y / (2 * depth * halfHeight) : 0;
}

}  // namespace platform::gl
