/*
 * Turns a screen point into a world-space ray by placing it on a plane in camera space and
 * rotating that offset by the camera's rotation.
 */
#include "platform/physics/Ray.h"

namespace platform::physics {

Ray ScreenPointToRay(const CameraView& camera, Vector2 screenPoint) {
    const Vector3 forward = math::Rotate(camera.rotation, math::Forward());
    // Comparisons with NaN are false, so a NaN angle or screen size also gets the forward ray.
    const bool usable = camera.screenWidth > 0 && camera.screenHeight > 0 && camera.verticalFieldOfView > 0 &&
                        camera.verticalFieldOfView < 180 && std::isfinite(screenPoint.x) &&
                        std::isfinite(screenPoint.y);
    if (!usable)
        return {camera.position, math::Normalized(forward)};

    // Screen point to -1..1 across the view, then onto the plane one unit in front of the camera.
    const float ndcX = 2 * screenPoint.x / camera.screenWidth - 1;
    const float ndcY = 2 * screenPoint.y / camera.screenHeight - 1;
    // At 90 degrees halfHeight is 1; a 1080 by 1920 screen then gives a halfWidth of 0.5625.
    const float halfHeight = std::tan(camera.verticalFieldOfView * 0.5f * math::kDegToRad);
    const float halfWidth = halfHeight * camera.screenWidth / camera.screenHeight;
    const Vector3 local(ndcX * halfWidth, ndcY * halfHeight, 1);
    return {camera.position, math::Normalized(math::Rotate(camera.rotation, local))};
}

}  // namespace platform::physics
