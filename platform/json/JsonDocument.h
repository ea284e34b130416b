#pragma once
// A JSON file read into positioned values (see JsonValue.h). nlohmann-json 3.11 keeps no
// positions on the values it parses, so the document is built from its SAX events and a count of
// the characters read.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/json/JsonValue.h"

namespace platform::json {

class Document {
public:
    // Containers nested deeper than this are refused, so a hostile file cannot exhaust the stack
    // of whatever walks the values.
    static constexpr int kMaxDepth = 128;

    // Throws AssetError "file:line:column: problem" for text that is not JSON, a key given twice
    // in one object, or nesting deeper than kMaxDepth. `file` names the text in errors.
    static Document Parse(std::string_view text, std::string file);
    // Reads and parses a file; a file that cannot be read is an AssetError naming `file`.
    static Document Load(const std::filesystem::path& path, std::string file);

    const Value& root() const { return root_; }
    const std::string& file() const { return file_; }

private:
    std::string file_;
    Value root_;
};

}  // namespace platform::json
