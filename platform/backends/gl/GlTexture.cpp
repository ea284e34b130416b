/*
 * Owns one GL texture name: the constructor creates it and uploads the bytes as 8-bit red, leaving
 * it bound, and the destructor deletes it.
 */
#include "platform/backends/gl/GlTexture.h"

namespace platform::gl {

GlTexture::GlTexture(int width, int height, const std::uint8_t* texels) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows come tightly packed; at an alignment of 4, a 5-byte row would be read as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

GlTexture::~GlTexture() {
    glDeleteTextures(1, &texture_);
}

}  // namespace platform::gl
