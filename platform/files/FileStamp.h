#pragma once
// What stat says of a file or folder, to tell cheaply that it has not changed since it was read.
//
// Any write to a file, any entry added to, removed from or renamed in a folder, and any change of
// their times moves the change time, which no one can set back; a file or folder put in place of
// another has another inode. But those times tick coarsely (a few milliseconds), so one changed
// within the tick in which it was read may keep its stamp: a stamp is to be trusted only when it
// is Settled, i.e. it last changed well before the read that went with it.

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <optional>

namespace platform {

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& other) const;
};

// The stamp of the file or folder at `path` (links followed), or none when it is not there.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);
// The stamp of an open file or folder.
std::optional<FileStamp> StampOf(int descriptor);

// The wall clock, to say when a read was made.
timespec ReadTime();

// Whether the stamp, taken before a read made at `readAt`, last changed far enough before that
// read that any later change shows as another stamp.
bool Settled(const FileStamp& stamp, const timespec& readAt);

}  // namespace platform
