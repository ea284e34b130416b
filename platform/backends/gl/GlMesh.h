#pragma once
// A mesh uploaded to the GPU: positions and normals (attributes 0 and 1), indexed triangles.

#include "platform/backends/gl/Gl.h"

#include "platform/backends/gl/PrimitiveMeshes.h"

namespace platform::gl {

class GlMesh {
public:
    explicit GlMesh(const MeshData& data);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void Draw() const;

private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLsizei indexCount_ = 0;
};

// A vertex array over a buffer rewritten every frame (lines, particles): interleaved floats,
// attribute i of `sizes[i]` floats.
class GlStreamBuffer {
public:
    GlStreamBuffer(std::initializer_list<int> attributeSizes);
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    // Uploads `floats` and draws them as `mode` primitives.
    void Draw(GLenum mode, const std::vector<float>& floats);

private:
    GLuint vertexArray_ = 0;
    GLuint buffer_ = 0;
    int stride_ = 0;  // floats per vertex
};

}  // namespace platform::gl
