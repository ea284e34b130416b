#include "platform/backends/desktop/Screenshot.h"

#include <fcntl.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/backends/gl/Gl.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/backends/desktop/DesktopError.h"

namespace platform::desktop {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what, int error) {
    throw DesktopError("cannot write screenshot " + file.string() + ": " + what +
                       (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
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

    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        Fail(file, "cannot create a temporary file in " + folder.string(), errno);
    const bool written = WriteAll(fd, png);
    const int writeError = errno;
    const bool synced = written && ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    if (!written || !synced) {
        ::unlink(temporary.c_str());
        Fail(file, written ? "cannot flush it to disk" : "short write", written ? syncError : writeError);
    }
    // mkstemp makes the file private; a screenshot is an ordinary file.
    ::chmod(temporary.c_str(), 0644 & ~CurrentUmask());
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail(file, "cannot move it into place", error);
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace platform::desktop
