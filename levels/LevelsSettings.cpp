/*
 * Guards the catalogue at two stages: CheckObject inspects the parsed JSON and can point at a
 * place in the file, while the index operator works on the loaded Levels and knows only the id and
 * the count.
 */
#include "levels/LevelsSettings.h"

#include <stdexcept>
#include <string>

#include "platform/json/AssetError.h"

// Ids map to id - 1, so with 3 levels id 3 gives position 2 and id 4 throws. Nothing wraps here;
// callers that want looping normalize the id first.
const LevelData& LevelsSettings::operator[](int levelId) const {
    // levelId - 1 is not formed for the smallest ints, where it would overflow.
    const long long position = levelId <= 1 ? 0 : static_cast<long long>(levelId) - 1;
    if (position >= static_cast<long long>(Levels.size()))
        throw std::out_of_range("level " + std::to_string(levelId) + " is outside the level catalogue of " +
                                std::to_string(Levels.size()) + " level(s)");
    return Levels[static_cast<std::size_t>(position)];
}

void LevelsSettings::CheckObject(const platform::json::Value& object, const std::string& file) {
    const platform::json::Value* levels = object.Find("Levels");
    if (levels == nullptr || levels->Items().empty()) {
        // A missing list has no position of its own, so the error falls back to the enclosing
        // object.
        throw platform::AssetError(file, levels != nullptr ? levels->position() : object.position(),
                                   "LevelsSettings.Levels", "the catalogue needs at least one level");
    }
    for (std::size_t i = 0; i < levels->Items().size(); ++i) {
        const platform::json::Value& level = levels->Items()[i];
        const platform::json::Value* steps = level.Find("stepData");
        // Stops at the first level without steps; the index in the message is 0-based, as in the
        // file's list.
        if (steps == nullptr || steps->Items().empty()) {
            throw platform::AssetError(file, steps != nullptr ? steps->position() : level.position(),
                                       "LevelsSettings.Levels[" + std::to_string(i) + "].stepData",
                                       "a level needs at least one step");
        }
    }
}
