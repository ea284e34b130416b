#pragma once
// Reads a file the game was given to read (scenes, templates, materials, settings assets, pointer
// scripts, recordings) in one piece, after checking that it is a regular file no bigger than the
// cap: a FIFO would block the game, a device or an enormous file would exhaust its memory. The
// text takes the file's size in memory and no more.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

// What went wrong, without the file's name (the caller puts it in its own error form).
class ContentFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest content file the game reads: far above any scene a designer writes by hand.
inline constexpr std::uintmax_t kMaxContentFileBytes = 16u * 1024 * 1024;

// The whole file. Throws ContentFileError for a missing or unreadable file, one that is not a
// regular file (a folder, a FIFO, a device), or one larger than `maxBytes`, before reading it.
std::string ReadContentFile(const std::filesystem::path& path,
                            std::uintmax_t maxBytes = kMaxContentFileBytes);

}  // namespace platform
