/*
 * Collects debug shapes as flat vertex arrays, seven floats a vertex, and labels as a separate
 * list. Everything accumulates until Clear, so the owner must clear between frames.
 */
#include "platform/backends/desktop/DebugDraw.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

void DebugDraw::Push(std::vector<float>& out, const Vector3& p, const Color& c) {
    out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

void DebugDraw::Line(const Vector3& from, const Vector3& to, const Color& color) {
    Push(lines_, from, color);
    Push(lines_, to, color);
}

void DebugDraw::Circle(const Vector3& at, float radius, const Color& color, int segments) {
    // Fewer than three segments would enclose no area, and the upper limit bounds the vertices one
    // ring can add.
    segments = std::clamp(segments, 3, 256);
    // Lifted off the ground it lies on, so the ground's own depth does not swallow it.
    const Vector3 centre = at + Vector3(0, kGroundLift, 0);
    Vector3 previous = centre + Vector3(radius, 0, 0);
    for (int i = 1; i <= segments; ++i) {
        // With 4 segments the points fall at 90, 180, 270 and 360 degrees. The last one meets the
        // starting point at angle 0 and closes the ring.
        const float angle = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 next = centre + Vector3(std::cos(angle) * radius, 0, std::sin(angle) * radius);
        Line(previous, next, color);
        previous = next;
    }
}

void DebugDraw::Text(const Vector3& world, std::string text, const Color& color) {
    labels_.push_back({world, std::move(text), color});
}

void DebugDraw::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color) {
    Push(triangles_, a, color);
    Push(triangles_, b, color);
    Push(triangles_, c, color);
}

void DebugDraw::Clear() {
    lines_.clear();
    triangles_.clear();
    labels_.clear();
}

}  // namespace platform::desktop
