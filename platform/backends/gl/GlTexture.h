#pragma once
// A one-channel texture (coverage or alpha), sampled linearly and clamped at its edges.

#include <cstdint>

#include "platform/backends/gl/Gl.h"

namespace platform::gl {

class GlTexture {
public:
    // `texels`: `width` x `height` bytes, rows top to bottom (the first row is at t = 0).
    GlTexture(int width, int height, const std::uint8_t* texels);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    void Bind() const { glBindTexture(GL_TEXTURE_2D, texture_); }

private:
    GLuint texture_ = 0;
};

}  // namespace platform::gl
