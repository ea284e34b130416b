/*
 * Draws the markers of the world's EffectLayer into a UiBatch as discs, triangles and text. Each
 * marker's point is projected with WorldToScreen, and its shape then decides the path: a badge is
 * drawn beside its point and clamped to the screen, while other shapes become an edge arrow, and
 * only when the point is off the screen. Projection gives y-up pixels but the batch takes y-down
 * ones, so each path flips y before it draws. Without an EffectLayer or markers nothing is drawn.
 */
#include "platform/backends/gl/EffectMarkers.h"

#include <algorithm>
#include <cmath>

#include "platform/backends/gl/FontAtlas.h"
#include "platform/backends/gl/RenderView.h"
#include "platform/backends/gl/UiBatch.h"
#include "platform/core/World.h"
#include "platform/render/EffectLayer.h"

namespace platform::gl {

void DrawEffectMarkers(World& world, const RenderView& view, UiBatch& batch, const FontAtlas& font) {
    const EffectLayer* layer = world.FindService<EffectLayer>();
    if (layer == nullptr || layer->markers.empty())
        return;
    const Vector2 screen = view.screenSize;
    // Sizes follow the screen's width: 1080 pixels give 2, and from 270 pixels down the scale
    // stays at 0.5.
    const float scale = std::max(0.5f, screen.x / 540.0f);
    const float margin = 34 * scale;
    const Color dark{15 / 255.0f, 18 / 255.0f, 26 / 255.0f, 230 / 255.0f};
    for (const EffectMarker& marker : layer->markers) {
        const std::optional<Vector3> at = view.WorldToScreen(marker.position);
        const bool onScreen = at && at->x >= 0 && at->x <= screen.x && at->y >= 0 && at->y <= screen.y;
        const Color& color = marker.color;
        if (marker.shape == MarkerShape::Badge) {
            if (!at)
                continue;
            // A round sign floating over the point, kept inside the screen so a unit at the edge
            // is still marked, with a tip towards the point.
            const float r = 15 * scale;
            const Vector2 point(at->x, screen.y - at->y);
            // Normally 1.9 radii above the point, as y points down here. The clamp keeps the disc
            // at least 4 pixels inside each edge.
            const Vector2 centre(std::clamp(point.x, r + 4, screen.x - r - 4),
                                 std::clamp(point.y - r * 1.9f, r + 4, screen.y - r - 4));
            Vector2 towards = point - centre;
            const float length = glm::length(towards);
            // A clamped centre can land on the point itself; there is then no direction to
            // normalise, and the tip is left out.
            if (length > 1e-3f) {
                towards /= length;
                const Vector2 side(-towards.y, towards.x);
                // The tip ends at the point, or after 1.9 radii when the clamp has moved the
                // centre farther away. Its base is hidden by the discs drawn next.
                const float reach = std::min(length, r * 1.9f);
                batch.Triangle(centre + side * r * 0.6f, centre - side * r * 0.6f, centre + towards * reach,
                               dark);
            }
            batch.Circle(centre, r + 2.5f * scale, dark);
            batch.Circle(centre, r, color);
            if (!marker.text.empty()) {
                const float pixels = r * 1.45f;
                const float width = font.TextWidth(pixels, marker.text);
                batch.Text(font, pixels, centre - Vector2(width, pixels) * 0.5f, dark, marker.text);
            }
            continue;
        }
        if (onScreen)
            continue;
        // Off the screen: an arrow in a dark disc at the edge, on the line from the screen's
        // centre towards the point, pointing at it.
        const Vector2 middle = screen * 0.5f;
        Vector2 direction;
        if (at) {
            direction = Vector2(at->x, at->y) - middle;
        } else {
            // Behind the camera: towards where it lies sideways, down the screen.
            const Vector3 towards = marker.position - view.position;
            // The y part is at most -1, so the arrow always points into the lower half and the
            // vector cannot be zero.
            direction = Vector2(glm::dot(towards, view.Right()), -std::abs(glm::dot(towards, view.Up())) - 1);
        }
        if (glm::length(direction) < 1e-3f)
            continue;
        direction = glm::normalize(direction);
        const Vector2 half = middle - Vector2(margin, margin);
        // Finds how far the ray runs before it meets the screen's rectangle shrunk by the margin;
        // the nearer side wins. On a 540x960 screen half is (236, 446), so the direction (0.6,
        // 0.8) gives min(393.3, 557.5) and stops at the right side. The 1e9 stands in for a side
        // the ray practically never reaches.
        const float t = std::min(std::abs(direction.x) > 1e-4f ? half.x / std::abs(direction.x) : 1e9f,
                                 std::abs(direction.y) > 1e-4f ? half.y / std::abs(direction.y) : 1e9f);
        const Vector2 p = middle + direction * t;
        const Vector2 c(p.x, screen.y - p.y);
        const Vector2 d(direction.x, -direction.y);  // in y-down window pixels
        const Vector2 side(-d.y, d.x);
        const float s = scale;
        batch.Circle(c, 24 * s, dark);
        batch.Ring(c, 24 * s + 1.25f * s, color, 2.5f * s);
        // All three corners lie 15 * s from the centre (9 and 12 make 15), well inside the disc of
        // 24 * s.
        batch.Triangle(c + d * 15.0f * s, c - d * 9.0f * s + side * 12.0f * s,
                       c - d * 9.0f * s - side * 12.0f * s, color);
    }
}

}  // namespace platform::gl
