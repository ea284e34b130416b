#pragma once
// Where the game's assets are, so it runs from any directory: given with --assets DIR, or found
// next to the executable, installed (bin/ or games/skyhand beside share/games/skyhand/) or in the
// source tree it
// was built from (build/<preset>/app/skyhand below the checkout's assets/), or else ./assets.

#include <filesystem>
#include <string>

namespace app {

// `given` is the --assets value (empty: look next to the executable). Throws std::runtime_error
// naming the places looked at when none holds the game's assets. A folder found at ./assets is
// returned as the relative "assets", so messages about its files stay short.
std::filesystem::path FindAssets(const std::string& given);

// True when `dir` looks like the game's assets folder (it holds layers.json).
bool IsAssetsFolder(const std::filesystem::path& dir);

}  // namespace app
