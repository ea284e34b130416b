/*
 * Works out the pose the game is seen from and converts between world points and screen pixels
 * with it. The view getters first run Evaluate, which compares the CameraSystem's live virtual
 * camera with the one last seen and records the start of a blend when they differ; PoseAt then
 * mixes that start with the target's present pose at the frame clock's time. The blend state is
 * mutable, so even const getters may change it. Without registration in OnCreate, virtual cameras
 * have no effect here.
 */
#include "platform/camera/Camera.h"

#include <cmath>

#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"

namespace platform {
namespace {

// NaN, infinite and negative times become 0, which PoseAt treats as a cut. A NaN duration would
// fail both of PoseAt's early exits and end up in the pose.
float UsableBlendTime(float seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
}

}  // namespace

// Remove clears system_, so this does nothing after OnDestroy and otherwise keeps the registry
// from holding a dangling pointer.
Camera::~Camera() {
    if (system_ != nullptr)
        system_->Remove(*this);
}

void Camera::OnCreate() {
    world().Service<CameraSystem>().Add(*this);
}

void Camera::OnDestroy() {
    if (system_ != nullptr)
        system_->Remove(*this);
}

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (world == nullptr)
        return nullptr;
    auto* system = world->FindService<CameraSystem>();
    return system != nullptr ? system->MainCamera() : nullptr;
}

VirtualCamera* Camera::liveVirtualCamera() const {
    Evaluate();
    return source_.Get();
}

Camera::Pose Camera::TargetPose() const {
    // Read afresh on each call, so a blend ends exactly on a target that moves meanwhile.
    const Transform& t = source_ ? source_->transform() : transform();
    return {t.position(), t.rotation()};
}

Camera::Pose Camera::PoseAt(double now) const {
    const Pose target = TargetPose();
    if (blendDuration_ <= 0)
        return target;
    const double elapsed = now - blendStart_;
    if (elapsed >= blendDuration_)
        return target;
    // A 0.5 second blend started at 10.0 and asked for at 10.125 gives t = 0.25, a quarter of the
    // way.
    const float t = static_cast<float>(elapsed / blendDuration_);
    return {math::Lerp(blendFrom_.position, target.position, t),
            glm::normalize(glm::slerp(blendFrom_.rotation, target.rotation, t))};
}

void Camera::Evaluate() const {
    VirtualCamera* live = system_ != nullptr ? system_->LiveVirtualCamera() : nullptr;
    const double now = world().clock().time;
    if (!evaluated_) {
        // The first view is where the cameras are: nothing to blend from.
        evaluated_ = true;
        source_ = Ref<VirtualCamera>(live);
        sourceBlendTime_ = live != nullptr ? UsableBlendTime(live->blendTime) : 0;
        return;
    }
    if (live == source_.Get())
        return;
    // Blend from wherever the view is now, so a change in the middle of a blend is smooth.
    blendFrom_ = PoseAt(now);
    // PoseAt above needs the old source, start and duration, so they are overwritten only after it
    // has run.
    blendStart_ = now;
    // With no live virtual camera there is no blendTime to read, so the value saved from the
    // previous one is used.
    blendDuration_ = live != nullptr ? UsableBlendTime(live->blendTime) : sourceBlendTime_;
    source_ = Ref<VirtualCamera>(live);
    sourceBlendTime_ = live != nullptr ? UsableBlendTime(live->blendTime) : 0;
}

Vector3 Camera::viewPosition() const {
    Evaluate();
    return PoseAt(world().clock().time).position;
}

Quaternion Camera::viewRotation() const {
    Evaluate();
    return PoseAt(world().clock().time).rotation;
}

physics::CameraView Camera::View() const {
    Evaluate();
    const Pose pose = PoseAt(world().clock().time);
    physics::CameraView view;
    view.position = pose.position;
    view.rotation = pose.rotation;
    view.verticalFieldOfView = fieldOfView;
    view.screenWidth = static_cast<float>(Screen::width());
    view.screenHeight = static_cast<float>(Screen::height());
    return view;
}

physics::Ray Camera::ScreenPointToRay(Vector2 pixel) const {
    return physics::ScreenPointToRay(View(), pixel);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const physics::CameraView view = View();
    const Vector3 local = glm::inverse(view.rotation) * (world - view.position);
    // Guards the divisions below. A point in front still gets z 0 when the screen has no height or
    // the field of view is outside 0 to 180 (NaN included), which MainWorldToScreen turns into
    // none.
    if (local.z <= 1e-6f || view.screenHeight <= 0 || !(fieldOfView > 0 && fieldOfView < 180))
        return {0, 0, local.z <= 1e-6f ? local.z : 0.0f};
    // The inverse of ScreenPointToRay: onto the plane one unit in front, then to pixels.
    const float halfHeight = std::tan(fieldOfView * 0.5f * math::kDegToRad);
    const float halfWidth = halfHeight * view.screenWidth / view.screenHeight;
    // With a 90 degree field of view on an 800 by 600 screen, halfHeight is 1 and halfWidth 1.333,
    // so a local point (1, 1, 2) has ndc (0.375, 0.5) and lands on pixel (550, 450).
    const float ndcX = local.x / local.z / halfWidth;
    const float ndcY = local.y / local.z / halfHeight;
    return {(ndcX + 1) * 0.5f * view.screenWidth, (ndcY + 1) * 0.5f * view.screenHeight, local.z};
}

std::optional<Vector2> Camera::MainWorldToScreen(const Vector3& world) {
    const Camera* camera = main();
    if (camera == nullptr)
        return std::nullopt;
    const Vector3 pixel = camera->WorldToScreenPoint(world);
    if (!(pixel.z > 0))
        return std::nullopt;
    return Vector2(pixel.x, pixel.y);
}

}  // namespace platform
