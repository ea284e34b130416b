/*
 * Draws the world's effect markers as flat shapes in a Dear ImGui draw list, projecting each
 * marker's world position to window pixels anew on each call. A badge is a round sign above its
 * point, held inside the screen; a marker of another shape shows only while its point is off the
 * screen, as an arrow at the edge. Projected positions count y upwards and Dear ImGui counts it
 * downwards, so y is flipped just before drawing. Nothing is kept between calls.
 */
#include "platform/backends/desktop/EffectMarkers.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/backends/desktop/ImGuiLayer.h"
#include "platform/backends/gl/RenderView.h"
#include "platform/core/World.h"
#include "platform/render/EffectLayer.h"

namespace platform::desktop {
namespace {

// Clamping comes first because IM_COL32 packs the four channels by shifting, and a value outside 0
// to 255 would spill into its neighbours. Adding 0.5 rounds to nearest: 0.5 gives 128.
ImU32 ToImColor(const Color& c) {
    const auto channel = [](float v) { return static_cast<int>(math::Clamp01(v) * 255.0f + 0.5f); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

}  // namespace

void DrawEffectMarkers(World& world, const gl::RenderView& view, ImDrawList& list, const ImGuiLayer& fonts) {
    const EffectLayer* layer = world.FindService<EffectLayer>();
    if (layer == nullptr || layer->markers.empty())
        return;
    const Vector2 screen = view.screenSize;
    // Sizes are relative to a screen 540 pixels wide: 1080 gives 2, and below 270 the scale stays
    // at 0.5.
    const float scale = std::max(0.5f, screen.x / 540.0f);
    const float margin = 34 * scale;
    const ImU32 dark = IM_COL32(15, 18, 26, 230);
    for (const EffectMarker& marker : layer->markers) {
        const std::optional<Vector3> at = view.WorldToScreen(marker.position);
        const bool onScreen = at && at->x >= 0 && at->x <= screen.x && at->y >= 0 && at->y <= screen.y;
        const ImU32 color = ToImColor(marker.color);
        if (marker.shape == MarkerShape::Badge) {
            if (!at)
                continue;
            // A round sign floating over the point, kept inside the screen so a unit at the edge
            // is still marked, with a tip towards the point.
            const float r = 15 * scale;
            const ImVec2 point(at->x, screen.y - at->y);
            const ImVec2 centre(std::clamp(point.x, r + 4, screen.x - r - 4),
                                std::clamp(point.y - r * 1.9f, r + 4, screen.y - r - 4));
            ImVec2 towards(point.x - centre.x, point.y - centre.y);
            const float length = std::sqrt(towards.x * towards.x + towards.y * towards.y);
            // Clamping can put the centre right on the point, which leaves no direction to divide
            // out.
            if (length > 1e-3f) {
                towards = ImVec2(towards.x / length, towards.y / length);
                const ImVec2 side(-towards.y, towards.x);
                // The tip stops at the point when that is nearer than 1.9 radii, and otherwise
                // stays a short stub.
                const float reach = std::min(length, r * 1.9f);
                const ImVec2 tip(centre.x + towards.x * reach, centre.y + towards.y * reach);
                list.AddTriangleFilled(ImVec2(centre.x + side.x * r * 0.6f, centre.y + side.y * r * 0.6f),
                                       ImVec2(centre.x - side.x * r * 0.6f, centre.y - side.y * r * 0.6f),
                                       tip, dark);
            }
            list.AddCircleFilled(centre, r + 2.5f * scale, dark, 24);
            list.AddCircleFilled(centre, r, color, 24);
            if (!marker.text.empty()) {
                const float pixels = r * 1.45f;
                ImFont* font = fonts.FontFor(pixels);
                const ImVec2 size = font->CalcTextSizeA(pixels, 1e9f, 0, marker.text.c_str());
                list.AddText(font, pixels, ImVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f), dark,
                             marker.text.c_str());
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
            // The second part is at most -1, so the arrow points downwards and the length test
            // below cannot drop it.
            direction = Vector2(glm::dot(towards, view.Right()), -std::abs(glm::dot(towards, view.Up())) - 1);
        }
        if (glm::length(direction) < 1e-3f)
            continue;
        direction = glm::normalize(direction);
        const Vector2 half = middle - Vector2(margin, margin);
        // Distance along the unit direction to the inset rectangle, whichever side is met first.
        // With half (236, 446) and direction (0.6, 0.8) the sides lie at 393 and 557, so t is 393.
        // An axis with almost no movement gets 1e9 and leaves the choice to the other.
        const float t = std::min(std::abs(direction.x) > 1e-4f ? half.x / std::abs(direction.x) : 1e9f,
                                 std::abs(direction.y) > 1e-4f ? half.y / std::abs(direction.y) : 1e9f);
        const Vector2 p = middle + direction * t;
        const ImVec2 c(p.x, screen.y - p.y);
        const ImVec2 d(direction.x, -direction.y);  // in Dear ImGui's y-down pixels
        const ImVec2 side(-d.y, d.x);
        const float s = scale;
        list.AddCircleFilled(c, 24 * s, dark, 28);
        list.AddCircle(c, 24 * s, color, 28, 2.5f * s);
        // All three corners lie 15 units from the centre, inside the disc's 24.
        list.AddTriangleFilled(
            ImVec2(c.x + d.x * 15 * s, c.y + d.y * 15 * s),
            ImVec2(c.x - d.x * 9 * s + side.x * 12 * s, c.y - d.y * 9 * s + side.y * 12 * s),
            ImVec2(c.x - d.x * 9 * s - side.x * 12 * s, c.y - d.y * 9 * s - side.y * 12 * s), color);
    }
}

}  // namespace platform::desktop
