/*
 * Writes a parameter map as a single text and reads it back in the same order. Types are lost on
 * the way: values are written through ValueText and read as text, so the integer 4 returns as "4".
 */
#include "analytics/StoredLevelParams.h"

#include <vector>

namespace Quenda::Analytics {
namespace {

// The pieces are views into the given text, which must outlive them. "a;;b" gives "a" and "b" when
// empty pieces are dropped, and "a", "" and "b" when they are kept.
std::vector<std::string_view> Split(std::string_view text, char separator, bool keepEmpty) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const auto at = text.find(separator);
        // With no separator left, at is npos and substr takes the whole rest as the last piece.
        const std::string_view piece = text.substr(0, at);
        if (keepEmpty || !piece.empty())
            pieces.push_back(piece);
        if (at == std::string_view::npos)
            return pieces;
        text.remove_prefix(at + 1);
    }
}

}  // namespace

std::string FormatStoredLevelParams(const ParameterMap& params) {
    std::string text;
    for (const auto& [key, value] : params) {
        if (!text.empty())
            text += ';';
        text += key;
        text += '=';
        text += ValueText(value);
    }
    return text;
}

ParameterMap ParseStoredLevelParams(std::string_view stored) {
    ParameterMap params;
    const auto pieces = Split(stored, ';', false);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Empty parts are kept so that "level_name=" splits into a key and an empty value.
        // Dropping them would leave one part, and the piece would be refused as having no "=".
        const auto parts = Split(pieces[i], '=', true);
        auto fail = [&](const std::string& what) {
            return StoredLevelParamsError("stored level-start parameters \"" + std::string(stored) +
                                          "\", piece " + std::to_string(i + 1) + " \"" +
                                          std::string(pieces[i]) + "\": " + what);
        };
        if (parts.size() < 2)
            throw fail("no \"=\"");
        std::string key(parts[0]);
        // Tested here so that a repeat is reported as StoredLevelParamsError with the stored text
        // and the piece, not as the std::invalid_argument of Add.
        if (params.Contains(key))
            throw fail("key \"" + key + "\" occurs twice");
        params.Add(std::move(key), std::string(parts[1]));
    }
    return params;
}

}  // namespace Quenda::Analytics
