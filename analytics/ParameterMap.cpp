/*
 * Keeps the parameters of an event in a list, so the order of adding is the order of reporting,
 * and finds a key by scanning from the front. Add relies on this scan to keep the keys unique.
 */
#include "analytics/ParameterMap.h"

#include <algorithm>
#include <stdexcept>

namespace Quenda::Analytics {

void ParameterMap::Add(std::string key, Value value) {
    // Tested before anything is stored, so a refused key leaves the map as it was.
    if (Contains(key))
        throw std::invalid_argument("analytics parameter '" + key + "' is given twice");
    entries_.emplace_back(std::move(key), std::move(value));
}

const Value* ParameterMap::Find(std::string_view key) const {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == key; });
    return found == entries_.end() ? nullptr : &found->second;
}

bool ParameterMap::Contains(std::string_view key) const {
    return Find(key) != nullptr;
}

std::string ValueText(const Value& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return std::to_string(*number);
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    // Whatever is neither an integer nor a text is taken to be an enumeration value; std::get
    // throws std::bad_variant_access for any other alternative.
    return std::get<platform::AnalyticsEnum>(value).name;
}

}  // namespace Quenda::Analytics
