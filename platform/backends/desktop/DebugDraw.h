#pragma once
// What the debug overlay's drawers draw into for one frame: lines and rings in the world, text
// at world points. The game registers drawers (DebugOverlay::AddDrawer) that look at its units
// and draw their targets, ranges and states; this class knows nothing of units.

#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform::desktop {

class DebugDraw {
public:
    struct Label {
        Vector3 world;
        std::string text;
        Color color;
    };

    static constexpr float kGroundLift = 0.02f;

    void Line(const Vector3& from, const Vector3& to, const Color& color);
    // A ring lying flat (in x and z) round `centre`, lifted kGroundLift: ranges on the ground.
    void Circle(const Vector3& centre, float radius, const Color& color, int segments = 40);
    // Text centred on the screen point that `world` shows at.
    void Text(const Vector3& world, std::string text, const Color& color = {1, 1, 1, 1});
    // A filled triangle (the navmesh's polygons).
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color);

    void Clear();

    // Interleaved position (3 floats) and colour (4 floats) per vertex.
    const std::vector<float>& lineVertices() const { return lines_; }
    const std::vector<float>& triangleVertices() const { return triangles_; }
    const std::vector<Label>& labels() const { return labels_; }

private:
    static void Push(std::vector<float>& out, const Vector3& p, const Color& c);

    std::vector<float> lines_;
    std::vector<float> triangles_;
    std::vector<Label> labels_;
};

}  // namespace platform::desktop
