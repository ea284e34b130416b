/*
 * Follows a relative name down from a folder one name at a time, checking each longer path with
 * lstat and stopping at the first that is missing or a link.
 */
#include "platform/files/FolderWalk.h"

#include <sys/stat.h>

#include <string>

namespace platform {

FolderWalk WalkInsideFolder(const std::filesystem::path& folder, std::string_view relative) {
    FolderWalk walk;
    std::string path = folder.native();
    struct stat info {};
    std::size_t start = 0;
    // After the last name start is size + 1, which ends the loop: "a/b" (size 3) gives 0, 2, then
    // 4.
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos)
            end = relative.size();
        path += '/';
        path += relative.substr(start, end - start);
        if (::lstat(path.c_str(), &info) != 0)
            return walk;  // not there (or a file on the way where a folder should be)
        if (S_ISLNK(info.st_mode)) {
            walk.throughLink = true;
            return walk;
        }
        start = end + 1;
    }
    walk.exists = true;
    walk.regular = S_ISREG(info.st_mode);
    return walk;
}

}  // namespace platform
