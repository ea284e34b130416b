#pragma once
// PNG screenshots. The file is written next to its final place under a temporary name, flushed
// to disk, renamed over the target and the folder flushed, so a crash leaves either the old file
// or the whole new one, never half a picture.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform::desktop {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel
};

// Reads the colour of the bound read framebuffer (rows come bottom-up from OpenGL; the image is
// top-down).
RgbaImage ReadFramebuffer(int width, int height);

// Throws DesktopError naming the file when it cannot be written.
void WritePng(const std::filesystem::path& file, const RgbaImage& image);

}  // namespace platform::desktop
