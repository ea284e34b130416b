#include "editor/StartView.h"

#include <cmath>

namespace editor {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

struct Axes {
    float depth;  // along the view
    float right;
    float up;
};

Axes ToCamera(const StartView& view, const platform::Vector3& point) {
    // The camera looks down the field (-z), pitched down by p: forward (0, -sin p, -cos p), up
    // (0, cos p, -sin p). World +x is on the screen's right, as the player sees the field.
    const float p = StartView::kPitchDegrees * kDegrees;
    const platform::Vector3 v = point - platform::Vector3(0, view.cameraHeight, view.stepZ);
    return {v.y * -std::sin(p) + v.z * -std::cos(p), v.x, v.y * std::cos(p) + v.z * -std::sin(p)};
}

}  // namespace

std::optional<platform::Vector2> StartView::Project(const platform::Vector3& point) const {
    const Axes a = ToCamera(*this, point);
    if (a.depth <= 0)
        return std::nullopt;
    const float t = std::tan(kFieldOfViewDegrees * kDegrees / 2);
    return platform::Vector2(a.right / (a.depth * t * kAspect), a.up / (a.depth * t));
}

float StartView::HalfWidthAt(const platform::Vector3& point) const {
    const Axes a = ToCamera(*this, point);
    return a.depth * std::tan(kFieldOfViewDegrees * kDegrees / 2) * kAspect;
}

}  // namespace editor
