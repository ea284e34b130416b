/*
 * Ties a uniquely named temporary folder to an object's lifetime: the constructor creates it, the
 * destructor deletes it.
 */
#include "app/ScratchDataDir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace app {

ScratchDataDir::ScratchDataDir(std::string_view purpose) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("skyhand-" + std::string(purpose) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch data folder " + pattern + ": " +
                                 std::strerror(errno));
    path_ = pattern;
}

ScratchDataDir::~ScratchDataDir() {
    // Taking an error_code keeps a failed deletion from throwing here.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace app
