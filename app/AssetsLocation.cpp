/*
 * Looks for the assets by probing folders for layers.json. A folder given by the caller is
 * accepted or refused outright, with no fallback; otherwise candidates derived from the
 * executable's place are tried in order and the first match wins. The probes take an error_code,
 * so a missing or unreadable place counts as no match instead of throwing.
 */
#include "app/AssetsLocation.h"

#include <stdexcept>
#include <system_error>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

// Empty when the link cannot be read, which leaves FindAssets only ./assets to try.
fs::path ExecutableDirectory() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

}  // namespace

bool IsAssetsFolder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "layers.json", ec);
}

fs::path FindAssets(const std::string& given) {
    if (!given.empty()) {
        if (!IsAssetsFolder(given))
            throw std::runtime_error("--assets " + given +
                                     ": not the game's assets folder (no layers.json in it)");
        return given;
    }
    std::vector<fs::path> candidates;
    const fs::path exeDir = ExecutableDirectory();
    if (!exeDir.empty()) {
        candidates.push_back(exeDir.parent_path() / "share" / "games" / "skyhand");
        // The source tree of a build: build/<preset>/app/skyhand, a few folders below assets/.
        fs::path up = exeDir;
        // From build/<preset>/app the third step up reaches the checkout. The root is its own
        // parent, so that comparison ends the climb there.
        for (int i = 0; i < 4 && up.has_parent_path() && up != up.parent_path(); ++i) {
            up = up.parent_path();
            candidates.push_back(up / "assets");
        }
    }
    candidates.push_back("assets");
    std::string looked;
    for (const fs::path& dir : candidates) {
        if (IsAssetsFolder(dir))
            return SameFolder(dir, "assets") ? fs::path("assets") : dir.lexically_normal();
        looked += (looked.empty() ? "" : ", ") + dir.lexically_normal().string();
    }
    throw std::runtime_error("cannot find the game's assets (looked in " + looked + "); pass --assets DIR");
}

}  // namespace app
