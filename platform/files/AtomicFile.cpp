/*
 * Writes the bytes to a uniquely named sibling of the target, then renames it over the target.
 * Writing and fsync must both succeed before the rename, so the target's name never refers to
 * partial data. Failures up to and including the rename throw through Fail; the folder flush after
 * it reports nothing.
 */
#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what, int error) {
    throw FileWriteError(file.string() + ": " + what +
                         (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero return sets no errno, so EIO gives the caller a reason to report.
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The mask can only be read by setting it, so it is briefly zero and then put back.
mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // mkstemp overwrites the six X's in this string, so later calls use the real name.
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        Fail(file, "cannot create a temporary file in " + folder.string(), errno);
    const bool written = WriteAll(fd, bytes);
    // Saved at once, since close and unlink may overwrite errno.
    const int writeError = errno;
    const bool synced = written && ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    if (!synced) {
        ::unlink(temporary.c_str());
        Fail(file, written ? "cannot flush it to disk" : "cannot write it", written ? syncError : writeError);
    }
    // mkstemp makes the file private; what the game writes is an ordinary file.
    ::chmod(temporary.c_str(), 0644 & ~CurrentUmask());
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail(file, "cannot move it into place", error);
    }
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace platform
