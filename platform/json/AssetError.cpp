/*
 * Builds the error's message from its parts and keeps each part for separate reading.
 */
#include "platform/json/AssetError.h"

#include <utility>

namespace platform {

std::string AssetError::Format(const std::string& file, json::Position position, const std::string& field,
                               const std::string& problem) {
    std::string text = file;
    if (position.line > 0)
        text += ":" + std::to_string(position.line) + ":" + std::to_string(position.column);
    text += ": ";
    if (!field.empty())
        text += field + ": ";
    return text + problem;
}

// The base class is initialised before the members, so Format reads the strings before they are
// moved from.
AssetError::AssetError(std::string file, json::Position position, std::string field, std::string problem)
    : std::runtime_error(Format(file, position, field, problem)),
      file_(std::move(file)),
      position_(position),
      field_(std::move(field)),
      problem_(std::move(problem)) {}

AssetError::AssetError(std::string file, std::string problem)
    : AssetError(std::move(file), {}, "", std::move(problem)) {}

}  // namespace platform
