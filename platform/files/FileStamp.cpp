/*
 * Builds stamps from stat results, by path or by open descriptor, through the shared From.
 * Equality compares all five fields, and Settled weighs a stamp's two times against a ReadTime
 * value.
 */
#include "platform/files/FileStamp.h"

namespace platform {
namespace {

// Far beyond the coarsest tick of a file system's times.
constexpr std::time_t kSettledSeconds = 2;

bool Same(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

FileStamp From(const struct stat& info) {
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

}  // namespace

bool FileStamp::operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           Same(modified, other.modified) && Same(changed, other.changed);
}

// Any stat failure gives none, including a folder on the way that may not be searched.
std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return From(info);
}

std::optional<FileStamp> StampOf(int descriptor) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return std::nullopt;
    return From(info);
}

timespec ReadTime() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// Compares whole seconds, strictly: for a read at second 100, a last change at 97 is settled (99 <
// 100), but one at 98 is not.
bool Settled(const FileStamp& stamp, const timespec& readAt) {
    return stamp.changed.tv_sec + kSettledSeconds < readAt.tv_sec &&
           stamp.modified.tv_sec + kSettledSeconds < readAt.tv_sec;
}

}  // namespace platform
