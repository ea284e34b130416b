#pragma once
// The debug overlay, shown and hidden with F1 (hidden at start): the frame time, the navmesh of
// the world's navigation, and whatever the registered drawers draw. The game registers its drawer
// from the application (the platform cannot know units):
//
//     runner.overlay().AddDrawer([](platform::desktop::DebugDraw& draw) {
//         for (Character* c : World::Current().FindObjectsOfType<Character>())
//             draw.Circle(c->transform().position(), c->attackRange, {1, 0.3f, 0.2f, 1});
//     });

#include <functional>
#include <memory>
#include <vector>

#include "platform/backends/desktop/DebugDraw.h"

namespace platform {
class World;
}

namespace platform::gl {
class LineRenderer;
struct RenderView;
}  // namespace platform::gl

namespace platform::desktop {

class ImGuiLayer;

class DebugOverlay {
public:
    using Drawer = std::function<void(DebugDraw&)>;

    DebugOverlay();
    ~DebugOverlay();

    void AddDrawer(Drawer drawer) { drawers_.push_back(std::move(drawer)); }

    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void Toggle() { visible_ = !visible_; }
    bool showNavMesh = true;

    // Runs the drawers and gathers the navmesh (nothing while hidden).
    void Collect(World& world);
    // The lines and polygons, over the scene (needs the GL context).
    void DrawScene(const gl::RenderView& view);
    // The frame time and the labels, between ImGuiLayer::NewFrame and Render.
    void DrawInterface(const gl::RenderView* view, const ImGuiLayer& fonts, double frameSeconds,
                       World& world);

    const DebugDraw& lastDraw() const { return draw_; }

private:
    bool visible_ = false;
    std::vector<Drawer> drawers_;
    DebugDraw draw_;
    std::unique_ptr<gl::LineRenderer> lines_;
};

}  // namespace platform::desktop
