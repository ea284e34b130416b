#pragma once
// The camera the game is seen through, and the rays and screen points it gives.
//
// The main camera is the first shown, enabled Camera with `isMain` set (query order when there
// are several). What it shows is seen from its effective pose: its own transform's, or, while a
// VirtualCamera's object is shown, the pose of the live virtual camera (VirtualCamera.h), blended
// over that virtual camera's blendTime. Rays through the screen use the effective pose, since
// that is what the player sees.

#include <optional>

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/physics/Ray.h"

namespace platform {

class CameraSystem;

class Camera final : public Component {
    SKYHAND_COMPONENT(Camera)

public:
    float fieldOfView = 60;  // vertical, degrees, top to bottom edge of the screen
    bool isMain = true;      // false for a camera that must never be the main one

    void Fields(Archive& ar) override {
        ar("fieldOfView", fieldOfView);
        ar("isMain", isMain);
    }
    ~Camera() override;
    void OnCreate() override;
    void OnDestroy() override;
    // Notices a virtual camera shown or hidden this frame even when nothing cast a ray.
    void LateUpdate() override { Evaluate(); }

    // The main camera of the current world, or nullptr when there is none.
    static Camera* main();

    // The pose the view is seen from now.
    Vector3 viewPosition() const;
    Quaternion viewRotation() const;
    // The pose, field of view and the current screen size (Screen.h).
    physics::CameraView View() const;

    // The ray from the view through a screen point in pixels (origin bottom-left, y up).
    physics::Ray ScreenPointToRay(Vector2 pixel) const;
    // The pixel a world point shows at (x, y) and its depth in front of the view (z); a z of 0
    // or less means the point is behind the camera and x, y mean nothing.
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    // The main camera's pixel for a world point, or none without a main camera or for a point
    // behind it. Fits ScriptedPointer's world projection.
    static std::optional<Vector2> MainWorldToScreen(const Vector3& world);

    // The virtual camera whose view this camera shows (or blends into), or nullptr.
    VirtualCamera* liveVirtualCamera() const;

private:
    friend class CameraSystem;

    struct Pose {
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
    };
    Pose TargetPose() const;
    Pose PoseAt(double now) const;
    // Starts a blend when the live virtual camera changed since the last look.
    void Evaluate() const;

    CameraSystem* system_ = nullptr;  // services outlive components

    // The view's blend, kept up to date lazily from the frame clock.
    mutable bool evaluated_ = false;
    mutable Ref<VirtualCamera> source_;
    mutable float sourceBlendTime_ = 0;
    mutable Pose blendFrom_;
    mutable double blendStart_ = 0;
    mutable float blendDuration_ = 0;
};

}  // namespace platform
