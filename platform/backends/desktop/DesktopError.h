#pragma once
// What the desktop backend throws when the window, the GL context or a screenshot file cannot be
// had; the message names the thing that failed and SDL's or the system's reason.

#include <stdexcept>

namespace platform::desktop {

class DesktopError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform::desktop
