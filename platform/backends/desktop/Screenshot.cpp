/*
 * Takes a picture in two independent steps: ReadFramebuffer copies the pixels out of OpenGL into
 * an RgbaImage, and WritePng encodes such an image and stores it. The PNG is built completely in
 * memory before WriteFileAtomically is called, so a picture that cannot be encoded leaves the
 * target file untouched. An empty picture, a failed encoding and a FileWriteError all reach the
 * caller as DesktopError.
 */
#include "platform/backends/desktop/Screenshot.h"

#include <stb_image_write.h>

#include "platform/backends/gl/Gl.h"

#include <cstring>
#include <string>

#include "platform/backends/desktop/DesktopError.h"
#include "platform/files/AtomicFile.h"

namespace platform::desktop {
namespace {

// `error` is an errno value; 0 means the system gave no reason and leaves that part out of the
// message.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what, int error) {
    throw DesktopError("cannot write screenshot " + file.string() + ": " + what +
                       (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
}

// The encoder's output callback: `context` is the vector to fill. Appending keeps the result right
// however many pieces arrive.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

RgbaImage ReadFramebuffer(int width, int height) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from both ends inwards. With a height of 5, rows 0 and 4 and rows 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = image.pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = image.pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    // The picture is opaque whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

void WritePng(const std::filesystem::path& file, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0)
        Fail(file, "the picture is empty", 0);
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(AppendBytes, &png, image.width, image.height, 4, image.pixels.data(),
                               image.width * 4) == 0)
        Fail(file, "PNG encoding failed", 0);

    try {
        WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    } catch (const FileWriteError& e) {
        throw DesktopError(std::string("cannot write screenshot ") + e.what());
    }
}

}  // namespace platform::desktop
