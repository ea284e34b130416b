#pragma once
// A path in the temporary folder that no other test process uses at the same time: the prefix,
// the process id and a random part (under Node.js every program has the same process id).

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

namespace tests {

inline std::filesystem::path UniqueTempPath(std::string_view prefix) {
    static const unsigned random = std::random_device{}();
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "-%d-%08x", static_cast<int>(::getpid()), random);
    return std::filesystem::temp_directory_path() / (std::string(prefix) + suffix);
}

}  // namespace tests
