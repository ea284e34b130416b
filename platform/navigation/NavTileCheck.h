#pragma once
// Checks Detour tile data before Detour is given it. Detour trusts every count, index and size in
// a tile: a count one too large reads past the tile's end, an index past a table walks off it, a
// non-finite bound divides by zero. A baked tile comes from a file, so every one of these is
// checked against the tile's own length and tables first; a tile that passes is one Detour can
// load and query without reading outside it.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace platform {

// What is wrong with the tile data, in a few words ("polygon 12 uses vertex 900 of 310"), or
// nothing when Detour may load it. Empty data is refused: a mesh without floor has no tile.
std::optional<std::string> NavTileProblem(std::span<const unsigned char> tile);

}  // namespace platform
