#pragma once
// Draws the world's EffectLayer: its rings and discs lying on the ground (depth tested, so units
// stand in front of them, unless a ring is marked to be drawn on top), its glows facing the
// camera, and, into the interface's Dear ImGui frame, its markers: badges floating over world
// points and pointers at the screen's edge towards points off the screen.

#include <memory>
#include <vector>

#include "platform/backends/desktop/GlMesh.h"
#include "platform/backends/desktop/GlProgram.h"
#include "platform/backends/desktop/RenderView.h"

struct ImDrawList;

namespace platform {
class World;
}

namespace platform::desktop {

class ImGuiLayer;

class EffectRenderer {
public:
    EffectRenderer();
    ~EffectRenderer();

    // Into the bound scene framebuffer, after the meshes and particles.
    void Draw(World& world, const RenderView& view);
    // Into the interface, for a screen of `view.screenSize` window pixels.
    void DrawMarkers(World& world, const RenderView& view, ImDrawList& list, const ImGuiLayer& fonts) const;

private:
    std::unique_ptr<GlProgram> program_;
    std::unique_ptr<GlStreamBuffer> buffer_;
    std::vector<float> vertices_;
};

}  // namespace platform::desktop
