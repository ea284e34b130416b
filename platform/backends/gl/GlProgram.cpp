/*
 * Builds shader programs from source, sets their uniforms by name, and keeps an offscreen
 * framebuffer at the size asked for. A program is compiled and linked in its constructor, so one
 * that exists has linked; uniform locations are looked up on first use and kept in locations_. The
 * framebuffer is made by Ensure and rebuilt when its size or sample count changes. When the driver
 * refuses something, the GL objects made so far are deleted and a GlError carries the reason.
 */
#include "platform/backends/gl/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/backends/gl/GlError.h"

namespace platform::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports includes the closing zero. With no log it may be 0, and the one zeroed
    // char then makes an empty string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint Compile(const std::string& name, GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    // GLSL wants #version before anything else, so the preamble goes first; GL joins the two
    // strings.
    const char* const parts[] = {kShaderPreamble, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log belongs to the shader, so it is read before the shader is deleted.
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw GlError("shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                      " does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string name, const char* vertexSource, const char* fragmentSource)
    : name_(std::move(name)) {
    const GLuint vertex = Compile(name_, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(name_, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the vertex shader has to
        // be freed here, as the program is below when linking fails.
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Attached shaders are only marked by this; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(program_, true);
        glDeleteProgram(program_);
        throw GlError("shader " + name_ + " does not link: " + log);
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(program_);
}

// A name the program does not use is kept as -1, which the glUniform calls silently ignore, so it
// is also asked for only once.
GLint GlProgram::Location(std::string_view name) {
    auto it = locations_.find(std::string(name));
    if (it == locations_.end())
        it = locations_.emplace(std::string(name), glGetUniformLocation(program_, std::string(name).c_str()))
                 .first;
    return it->second;
}

// The glUniform calls act on the program in use, while the location comes from this one, so this
// program must be in use when any Set or SetSampler is called.
void GlProgram::Set(std::string_view name, float value) {
    glUniform1f(Location(name), value);
}
void GlProgram::Set(std::string_view name, const Vector2& value) {
    glUniform2fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(std::string_view name, const Vector3& value) {
    glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(std::string_view name, const Vector4& value) {
    glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(std::string_view name, const glm::mat4& value) {
    // Not transposed: glm stores matrices column by column, as GL reads them.
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(std::string_view name, const glm::mat3& value) {
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

// Takes the index of the texture unit, 0 for GL_TEXTURE0, and not a texture's name.
void GlProgram::SetSampler(std::string_view name, int unit) {
    glUniform1i(Location(name), unit);
}

void GlFramebuffer::Release() {
    if (framebuffer_ != 0)
        glDeleteFramebuffers(1, &framebuffer_);
    if (color_ != 0)
        glDeleteRenderbuffers(1, &color_);
    if (depth_ != 0)
        glDeleteRenderbuffers(1, &depth_);
    // Zeroed so that a second Release does nothing and Ensure knows it has to build again.
    framebuffer_ = color_ = depth_ = 0;
}

// Cheap to call every frame, as an unchanged size returns at once. It does not leave the
// framebuffer bound for drawing: a rebuild ends with framebuffer 0 bound, and an early return
// leaves the binding as it was.
void GlFramebuffer::Ensure(int width, int height, int samples) {
    // 0 and 1 both mean no multisampling; made equal before the comparison, they do not cause a
    // rebuild.
    samples = samples > 1 ? samples : 0;
    if (framebuffer_ != 0 && width == width_ && height == height_ && samples == samples_)
        return;
    Release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // The same sample count as the colour buffer, without which the framebuffer would be
    // incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Asked while the framebuffer is still bound, since the check looks at the bound one.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Release();
        throw GlError("the driver refuses a " + std::to_string(width) + "x" + std::to_string(height) +
                      " framebuffer with " + std::to_string(samples) + " samples (status " +
                      std::to_string(status) + ")");
    }
}

}  // namespace platform::gl
