#pragma once
// Draws coloured lines and triangles over the scene (the debug overlay's): depth tested so they sit in the
// world, blended so the navmesh's polygons stay see-through.

#include <memory>
#include <vector>

#include "platform/backends/gl/GlMesh.h"
#include "platform/backends/gl/GlProgram.h"
#include "platform/backends/gl/RenderView.h"

namespace platform::gl {

class LineRenderer {
public:
    LineRenderer();
    ~LineRenderer();

    // Interleaved position (3 floats) and colour (4 floats) per vertex.
    void Draw(const std::vector<float>& lineVertices, const std::vector<float>& triangleVertices,
              const RenderView& view);

private:
    std::unique_ptr<GlProgram> program_;
    std::unique_ptr<GlStreamBuffer> buffer_;
};

}  // namespace platform::gl
