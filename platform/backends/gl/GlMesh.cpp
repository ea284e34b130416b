/*
 * Keeps vertex data in GL buffers and draws it: uploaded once for GlMesh, anew on each Draw for
 * GlStreamBuffer. The constructors record the attribute layout in a vertex array, so drawing does
 * not have to describe it again. Both classes own their GL objects, and need their context current
 * when they are made, drawn and destroyed.
 */
#include "platform/backends/gl/GlMesh.h"

#include <cstdint>

namespace platform::gl {

GlMesh::GlMesh(const MeshData& data) : indexCount_(static_cast<GLsizei>(data.indices.size())) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array remembers this binding, so it must be bound by now; Draw then gets the
    // indices along with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GlMesh::Draw() const {
    glBindVertexArray(vertexArray_);
    // The null pointer is a byte offset here: start at the first index of the bound index buffer.
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

GlStreamBuffer::GlStreamBuffer(std::initializer_list<int> attributeSizes) {
    // The first attribute already needs the full stride, so it is summed beforehand. Sizes {3, 4}
    // give 7 floats, or 28 bytes, with attribute 1 starting at byte 12.
    for (int size : attributeSizes)
        stride_ += size;
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    GLuint index = 0;
    int offset = 0;
    for (int size : attributeSizes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride_ * static_cast<GLsizei>(sizeof(float)),
                              reinterpret_cast<void*>(static_cast<std::uintptr_t>(offset) * sizeof(float)));
        ++index;
        offset += size;
    }
    glBindVertexArray(0);
}

GlStreamBuffer::~GlStreamBuffer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GlStreamBuffer::Draw(GLenum mode, const std::vector<float>& floats) {
    if (floats.empty())
        return;
    glBindVertexArray(vertexArray_);
    // The array buffer binding is no part of the vertex array, so the upload needs it bound again.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats.size() * sizeof(float)), floats.data(),
                 GL_STREAM_DRAW);
    // 42 floats at a stride of 7 make 6 vertices; floats left over from an incomplete vertex are
    // not drawn.
    glDrawArrays(mode, 0, static_cast<GLsizei>(floats.size() / static_cast<std::size_t>(stride_)));
    glBindVertexArray(0);
}

}  // namespace platform::gl
