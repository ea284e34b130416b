#include "levels/LevelsSettings.h"

#include <stdexcept>
#include <string>

const LevelData& LevelsSettings::operator[](int levelId) const {
    // levelId - 1 is not formed for the smallest ints, where it would overflow.
    const long long position = levelId <= 1 ? 0 : static_cast<long long>(levelId) - 1;
    if (position >= static_cast<long long>(Levels.size()))
        throw std::out_of_range("level " + std::to_string(levelId) + " is outside the level catalogue of " +
                                std::to_string(Levels.size()) + " level(s)");
    return Levels[static_cast<std::size_t>(position)];
}
