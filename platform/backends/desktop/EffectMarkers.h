#pragma once
// The world's EffectLayer markers, drawn into the interface's Dear ImGui frame for a screen of
// `view.screenSize` window pixels: badges floating over world points and pointers at the
// screen's edge towards points off the screen.

struct ImDrawList;

namespace platform {
class World;
}

namespace platform::gl {
struct RenderView;
}

namespace platform::desktop {

class ImGuiLayer;

void DrawEffectMarkers(World& world, const gl::RenderView& view, ImDrawList& list, const ImGuiLayer& fonts);

}  // namespace platform::desktop
