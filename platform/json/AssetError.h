#pragma once
// The one error bad data files raise. Its message names the place and the field to fix:
//     "assets/Levels/Level_3.skene:41:17: Character.maxHealth: expected a number"
// Parts that do not apply are left out: "file: problem" when there is no position,
// "file:line:column: problem" when no field is involved.

#include <stdexcept>
#include <string>

#include "platform/json/JsonValue.h"

namespace platform {

class AssetError : public std::runtime_error {
public:
    AssetError(std::string file, json::Position position, std::string field, std::string problem);
    // An error about a whole file or a request ("Assets/Scenes/Nope.skene: no such scene").
    AssetError(std::string file, std::string problem);

    const std::string& file() const { return file_; }
    json::Position position() const { return position_; }
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }

    static std::string Format(const std::string& file, json::Position position, const std::string& field,
                              const std::string& problem);

private:
    std::string file_;
    json::Position position_;
    std::string field_;
    std::string problem_;
};

}  // namespace platform
