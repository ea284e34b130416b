#pragma once
// Draws the world's EffectLayer: its rings and discs lying on the ground (depth tested, so units
// stand in front of them, unless a ring is marked to be drawn on top), its glows facing the
// camera. Its markers belong to the interface and are drawn with it.

#include <memory>
#include <vector>

#include "platform/backends/gl/GlMesh.h"
#include "platform/backends/gl/GlProgram.h"
#include "platform/backends/gl/RenderView.h"

namespace platform {
class World;
}

namespace platform::gl {

class EffectRenderer {
public:
    EffectRenderer();
    ~EffectRenderer();

    // Into the bound scene framebuffer, after the meshes and particles.
    void Draw(World& world, const RenderView& view);

private:
    std::unique_ptr<GlProgram> program_;
    std::unique_ptr<GlStreamBuffer> buffer_;
    std::vector<float> vertices_;
};

}  // namespace platform::gl
