#pragma once
// A linked OpenGL shader program made from source strings, with its uniforms looked up by name.
// The sources start without a version line: the platform's (kShaderPreamble) goes first.

#include "platform/backends/gl/Gl.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/Math.h"

namespace platform::gl {

class GlProgram {
public:
    // Compiles and links; throws GlError with the driver's log naming the shader `name`.
    GlProgram(std::string name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(program_); }
    GLuint id() const { return program_; }

    // Setters of the program in use; a name the program does not have (optimised away) is skipped.
    void Set(std::string_view name, float value);
    void Set(std::string_view name, const Vector2& value);
    void Set(std::string_view name, const Vector3& value);
    void Set(std::string_view name, const Vector4& value);
    void Set(std::string_view name, const glm::mat4& value);
    void Set(std::string_view name, const glm::mat3& value);
    // A sampler uniform reads texture unit `unit`.
    void SetSampler(std::string_view name, int unit);

private:
    GLint Location(std::string_view name);

    std::string name_;
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

// A framebuffer with a colour and a depth attachment, multisampled or not.
class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer() { Release(); }
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // (Re)makes the attachments when the size or sample count changes. Throws GlError when
    // the driver reports the framebuffer incomplete.
    void Ensure(int width, int height, int samples);
    GLuint id() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();

    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = -1;
};

}  // namespace platform::gl
