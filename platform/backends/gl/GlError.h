#pragma once
// What the drawing code throws when the driver refuses a shader or a framebuffer; the message
// names the shader or the framebuffer's size and the driver's reason.

#include <stdexcept>

namespace platform::gl {

class GlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform::gl
