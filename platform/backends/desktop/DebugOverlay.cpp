/*
 * Gathers debug lines, polygons and labels for a frame and shows them over the picture. Collect
 * fills draw_ first; DrawScene then hands its lines and triangles to the GL renderer, and
 * DrawInterface writes the frame time and the labels through ImGui. The three share draw_, so
 * Collect has to run before the other two in a frame, or they show the previous one's shapes.
 */
#include "platform/backends/desktop/DebugOverlay.h"

#include <imgui.h>

#include <cstdio>

#include "platform/backends/desktop/ImGuiLayer.h"
#include "platform/backends/desktop/NavMeshDebugDraw.h"
#include "platform/backends/gl/LineRenderer.h"
#include "platform/backends/gl/RenderView.h"
#include "platform/core/World.h"
#include "platform/navigation/components/NavigationSystem.h"

namespace platform::desktop {

DebugOverlay::DebugOverlay() = default;
DebugOverlay::~DebugOverlay() = default;

void DebugOverlay::Collect(World& world) {
    // Cleared even while hidden, so lastDraw gives no shapes left from when the overlay was up.
    draw_.Clear();
    if (!visible_)
        return;
    if (showNavMesh) {
        // Looked up, not made: a world without navigation has nothing to show.
        if (NavigationSystem* navigation = world.FindService<NavigationSystem>()) {
            if (const NavMesh* mesh = navigation->navWorld().Mesh())
                DrawNavMesh(*mesh, draw_);
        }
    }
    for (const Drawer& drawer : drawers_)
        drawer(draw_);
}

void DebugOverlay::DrawScene(const gl::RenderView& view) {
    if (!visible_)
        return;
    // Made on the first visible draw, so constructing the overlay needs no GL context.
    if (!lines_)
        lines_ = std::make_unique<gl::LineRenderer>();
    lines_->Draw(draw_.lineVertices(), draw_.triangleVertices(), view);
}

void DebugOverlay::DrawInterface(const gl::RenderView* view, const ImGuiLayer& fonts, double frameSeconds,
                                 World& world) {
    if (!visible_)
        return;
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    ImFont* font = fonts.FontFor(15);
    const float height = ImGui::GetIO().DisplaySize.y;
    char line[160];
    std::snprintf(line, sizeof line, "frame %.2f ms (%.0f fps)  game time %.2f s  frame %llu",
                  frameSeconds * 1000.0, frameSeconds > 0 ? 1.0 / frameSeconds : 0.0, world.clock().time,
                  static_cast<unsigned long long>(world.clock().frameCount));
    const ImVec2 size = font->CalcTextSizeA(15, 1e9f, 0, line);
    list.AddRectFilled(ImVec2(4, 4), ImVec2(12 + size.x, 10 + size.y), IM_COL32(0, 0, 0, 150), 4);
    list.AddText(font, 15, ImVec2(8, 7), IM_COL32(255, 255, 255, 255), line);
    // Labels need a camera to place them; the frame time above does not.
    if (view == nullptr)
        return;
    for (const DebugDraw::Label& label : draw_.labels()) {
        const auto at = view->WorldToScreen(label.world);
        if (!at)
            continue;
        const ImVec2 textSize = font->CalcTextSizeA(15, 1e9f, 0, label.text.c_str());
        // WorldToScreen counts y up from the bottom, ImGui down from the top. At a height of 960,
        // a point at y 200 with text 15 high starts at 960 - 200 - 7.5 = 752.5.
        const ImVec2 topLeft(at->x - textSize.x * 0.5f, height - at->y - textSize.y * 0.5f);
        const Color& c = label.color;
        list.AddRectFilled(ImVec2(topLeft.x - 3, topLeft.y - 1),
                           ImVec2(topLeft.x + textSize.x + 3, topLeft.y + textSize.y + 1),
                           IM_COL32(0, 0, 0, 120), 3);
        list.AddText(
            font, 15, topLeft,
            IM_COL32(static_cast<int>(math::Clamp01(c.r) * 255), static_cast<int>(math::Clamp01(c.g) * 255),
                     static_cast<int>(math::Clamp01(c.b) * 255), static_cast<int>(math::Clamp01(c.a) * 255)),
            label.text.c_str());
    }
}

}  // namespace platform::desktop
