#pragma once
// A data directory of its own for a headless session that must not touch the player's progress
// (a replay without --data-dir, a navigation bake, a level trace, the lab's attempts and maps):
// a fresh folder under the system's temporary folder, named after its purpose and unique to
// this one (two runs at once, or two in one process, never share or delete each other's), and
// removed with everything in it when this goes. Declare it before the session that uses it, so
// the session has closed its files when the folder goes.
//
//     ScratchDataDir scratch("trace");
//     SessionOptions options;
//     options.dataDir = scratch.path();

#include <filesystem>
#include <string_view>

namespace app {

class ScratchDataDir {
public:
    // Throws std::runtime_error naming the folder when it cannot be made.
    explicit ScratchDataDir(std::string_view purpose);
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace app
