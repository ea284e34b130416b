#pragma once
// Whether a file named from inside a folder ("Scenes/Level_1.skene") stays inside it, found
// with one lstat per name on the way instead of resolving the whole path (a readlink per name of
// the folder's own path, for every file a level start opens).
//
// The names must be non-empty and neither "." nor ".." (the callers refuse such paths first):
// then a walk that meets no link cannot leave the folder. When a name on the way is a link, only
// resolving the path says where it leads, and the walk says so instead of answering.

#include <filesystem>
#include <string_view>

namespace platform {

struct FolderWalk {
    bool exists = false;       // every name on the way is there (and no link was met)
    bool regular = false;      // ... and the last is a regular file
    bool throughLink = false;  // a name on the way is a link: exists and regular are not known
};

// `relative` is names joined by '/'.
FolderWalk WalkInsideFolder(const std::filesystem::path& folder, std::string_view relative);

}  // namespace platform
