#pragma once
// The level catalogue: every level in order of play. The catalogue is played over and over, so
// level numbers (1-based, unbounded) are mapped onto it (see LevelNumbering.h).

#include <string_view>
#include <vector>

#include "levels/LevelData.h"
#include "platform/core/Archive.h"

class LevelsSettings {
public:
    static constexpr std::string_view kAssetType = "LevelsSettings";

    std::vector<LevelData> Levels;

    int Count() const { return static_cast<int>(Levels.size()); }
    // The entry of a 1-based level id; 0 and negative ids give the first entry. An id past the
    // end is a std::out_of_range naming the id and the catalogue size.
    const LevelData& operator[](int levelId) const;

    void Fields(platform::Archive& ar) { ar("Levels", Levels); }
};
