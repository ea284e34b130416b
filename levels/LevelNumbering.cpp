/*
 * Maps level numbers onto catalogue positions and loops by floor division, cuts scene names out of
 * paths, and combines the mapping with the debug override to choose what to play. Nothing is
 * stored here; bad input leaves as an exception.
 */
#include "levels/LevelNumbering.h"

#include <climits>
#include <stdexcept>

#include "levels/DebugSettings.h"
#include "levels/LevelsSettings.h"

namespace {

// Runs before every division here, keeping a zero divisor out of FloorDiv.
void RequireLevels(int levelCount) {
    if (levelCount < 1)
        throw std::invalid_argument(
            "the level catalogue is empty: LevelsSettings.Levels needs at least one level");
}

// Floor of a / b for b > 0, in 64 bits so no level number overflows.
long long FloorDiv(long long a, long long b) {
    const long long q = a / b;
    // C++ division truncates towards zero, so a negative inexact quotient is one too high: -1 / 3
    // gives 0, and the floor is -1.
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

int NormalizedLevel(int level, int levelCount) {
    RequireLevels(levelCount);
    // The remainder lies in 0..levelCount-1, and 0 stands for the last entry. With 3 levels, 7
    // gives 7 - 2 * 3 = 1, 6 gives 0 and so 3, and -1 gives -1 + 3 = 2.
    const long long r = level - FloorDiv(level, levelCount) * levelCount;
    return r == 0 ? levelCount : static_cast<int>(r);
}

int LevelLoop(int level, int levelCount) {
    RequireLevels(levelCount);
    // Rounds up by negating around a floor: level 4 of 3 gives -floor(-4 / 3) = 2. Widening comes
    // before the negation, since the smallest int has no positive int counterpart.
    return static_cast<int>(-FloorDiv(-static_cast<long long>(level), levelCount));
}

std::string LevelNameFromScenePath(std::string_view path) {
    if (path.empty())
        throw std::invalid_argument("level name: no scene path given");
    const std::size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (last.empty())
        throw std::invalid_argument("level name: scene path '" + std::string(path) + "' ends in a folder");
    // Every ".skene" goes, wherever it stands, in one pass from the left.
    constexpr std::string_view extension = ".skene";
    // Removed pieces are not searched again once joined: ".ske.skenene" leaves ".skene".
    std::string name;
    std::size_t from = 0;
    for (std::size_t at; (at = last.find(extension, from)) != std::string_view::npos;
         from = at + extension.size())
        name.append(last.substr(from, at - from));
    name.append(last.substr(from));
    if (name.empty())
        throw std::invalid_argument("level name: scene path '" + std::string(path) + "' has no scene name");
    return name;
}

LevelChoice ChooseLevelToPlay(const LevelsSettings& catalogue, const DebugSettings* debug, bool isEditor,
                              const std::function<int()>& storedLevel) {
    RequireLevels(catalogue.Count());
    if (isEditor && debug != nullptr && debug->IsEnable) {
        if (debug->Index >= catalogue.Count())
            throw std::out_of_range("DebugSettings.Index " + std::to_string(debug->Index) +
                                    " is outside the level catalogue of " +
                                    std::to_string(catalogue.Count()) + " level(s)");
        const int level = debug->Index + 1;  // Index < Count <= INT_MAX: no overflow
        // The entry points into the catalogue, so the choice must not outlive it or a change to
        // its Levels.
        return {level, &catalogue[level]};
    }
    // Called only on this path, so an active override never reads the stored progress.
    const int level = storedLevel();
    return {level, &catalogue[NormalizedLevel(level, catalogue.Count())]};
}
