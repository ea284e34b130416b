#pragma once
// Replaces a file in one step: the bytes go to a temporary file in the same folder, are flushed
// to disk, and the temporary file is renamed over the target, then the folder itself is flushed.
// A crash or power loss at any point leaves either the old file or the whole new one, never a
// torn one. Used for everything the game writes whole (navigation bakes, screenshots, the lab's
// output); appended logs keep their own append-and-fsync.

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace platform {

// Names the file and what failed ("bake.nav: cannot move it into place: Permission denied").
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes `bytes` as the whole of `file`, readable by everyone the umask allows (as any file the
// game makes). Throws FileWriteError, leaving the old file untouched and no temporary behind.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace platform
