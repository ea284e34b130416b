/*
 * Streams two vertex lists through one shared shader and buffer, leaving depth writes on and
 * blending off afterwards; culling stays off and depth testing on.
 */
#include "platform/backends/gl/LineRenderer.h"

#include "platform/backends/gl/SceneShaders.h"

namespace platform::gl {

LineRenderer::LineRenderer()
    : program_(std::make_unique<GlProgram>("debug lines", shaders::kColorVertex, shaders::kColorFragment)),
      buffer_(std::make_unique<GlStreamBuffer>(std::initializer_list<int>{3, 4})) {}

LineRenderer::~LineRenderer() = default;

void LineRenderer::Draw(const std::vector<float>& lineVertices, const std::vector<float>& triangleVertices,
                        const RenderView& view) {
    if (lineVertices.empty() && triangleVertices.empty())
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_->Use();
    program_->Set("uViewProjection", view.ViewProjection());
    // With depth writes off, the order of drawing decides what covers what: lines drawn after the
    // fills stay visible over them.
    buffer_->Draw(GL_TRIANGLES, triangleVertices);
    buffer_->Draw(GL_LINES, lineVertices);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace platform::gl
