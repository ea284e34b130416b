#pragma once
// Draws a DebugDraw's lines and triangles over the scene: depth tested so they sit in the world,
// blended so the navmesh's polygons stay see-through.

#include <memory>

#include "platform/backends/desktop/GlMesh.h"
#include "platform/backends/desktop/GlProgram.h"
#include "platform/backends/desktop/RenderView.h"

namespace platform::desktop {

class DebugDraw;

class LineRenderer {
public:
    LineRenderer();
    ~LineRenderer();

    void Draw(const DebugDraw& draw, const RenderView& view);

private:
    std::unique_ptr<GlProgram> program_;
    std::unique_ptr<GlStreamBuffer> buffer_;
};

}  // namespace platform::desktop
