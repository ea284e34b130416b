#pragma once
// How an unbounded level number maps onto the finite level catalogue, and how a level's name is
// formed from its scene path. Pure functions, so the rules can be checked on their own.
//
// With C levels in the catalogue: levels 1..C play entries 1..C in loop 1, level C+1 plays entry
// 1 again in loop 2, and so on; level 0 plays the last entry, in loop 0. Integer arithmetic
// throughout, so level numbers of any size map exactly.

#include <functional>
#include <string>
#include <string_view>

class DebugSettings;
class LevelsSettings;
struct LevelData;

// The 1-based catalogue position of a level number: ((level - 1) mod levelCount) + 1 with a
// modulo that is never negative. A levelCount below 1 is a std::invalid_argument.
int NormalizedLevel(int level, int levelCount);

// The pass through the catalogue a level number falls in: level / levelCount rounded up.
int LevelLoop(int level, int levelCount);

// The scene's name in a scene path: the last "/" piece with every ".skene" removed
// ("Assets/Levels/Level_3.skene" -> "Level_3"). A path that names no scene (empty, ending in "/",
// or nothing left but ".skene") is a std::invalid_argument.
std::string LevelNameFromScenePath(std::string_view path);

// The level to play and its catalogue entry.
struct LevelChoice {
    int level = 0;                     // as stored, not wrapped to the catalogue
    const LevelData* entry = nullptr;  // inside the catalogue
};

// With the debug override on in a development run, level debug.Index + 1 and the entry at Index
// (not wrapped); otherwise the stored level number (asked for only then) and its wrapped entry.
// An empty catalogue, and an override Index past its end, are errors naming the cause.
LevelChoice ChooseLevelToPlay(const LevelsSettings& catalogue, const DebugSettings* debug, bool isEditor,
                              const std::function<int()>& storedLevel);
