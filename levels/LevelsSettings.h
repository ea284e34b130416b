#pragma once
// The level catalogue: every level in order of play. The catalogue is played over and over, so
// level numbers (1-based, unbounded) are mapped onto it (see LevelNumbering.h).

#include <string>
#include <string_view>
#include <vector>

#include "levels/LevelData.h"
#include "platform/core/Archive.h"
#include "platform/json/JsonValue.h"

class LevelsSettings {
public:
    static constexpr std::string_view kAssetType = "LevelsSettings";

    std::vector<LevelData> Levels;

    int Count() const { return static_cast<int>(Levels.size()); }
    // The entry of a 1-based level id; 0 and negative ids give the first entry. An id past the
    // end is a std::out_of_range naming the id and the catalogue size.
    const LevelData& operator[](int levelId) const;

    void Fields(platform::Archive& ar) { ar("Levels", Levels); }

    // A catalogue with no level, or a level with no step, cannot be played: an AssetError at
    // the list in the file (for `skyhand validate`; the game says so when it would play it).
    static void CheckObject(const platform::json::Value& object, const std::string& file);
};
