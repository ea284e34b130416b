#pragma once
// A size in whole pixels: of a window in window coordinates, or of a framebuffer.

namespace platform::gl {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

}  // namespace platform::gl
