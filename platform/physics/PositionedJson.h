#pragma once
// A JSON document that remembers where each of its values starts in the text, so errors in the
// values of a hand-edited data file can name the line and column to fix. nlohmann-json keeps no
// positions on parsed values, so the document is built from its SAX events.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::physics::detail {

class PositionedJson {
public:
    // Throws LayerError "file:line:column: problem" when the text is not valid JSON.
    static PositionedJson Parse(std::string_view text, std::string_view fileLabel);

    const nlohmann::json& Root() const { return root_; }

    // "file:line:column" of the value at `pointer` ("" is the root, "/2/name" a field of the
    // third element). Lines and columns count from 1; columns count bytes.
    std::string Where(const std::string& pointer) const;

    // A pointer written the way errors name fields: "/2/name" reads "[2].name".
    static std::string FieldPath(const std::string& pointer);

private:
    std::string fileLabel_;
    std::string text_;
    nlohmann::json root_;
    std::map<std::string, std::size_t> starts_;  // JSON pointer -> byte offset of the value
};

// "file:line:column" of a byte offset in a text.
std::string DescribeOffset(std::string_view fileLabel, std::string_view text, std::size_t offset);

}  // namespace platform::physics::detail
