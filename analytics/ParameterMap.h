#pragma once
// The parameters of one analytics event: keys in the order they were added, each key once.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/analytics_sdk/AnalyticsSdk.h"

namespace Quenda::Analytics {

using Value = platform::AnalyticsValue;

class ParameterMap {
public:
    // Throws std::invalid_argument when the key is already present.
    void Add(std::string key, Value value);

    bool Contains(std::string_view key) const;
    // The value under key, or nullptr.
    const Value* Find(std::string_view key) const;
    std::size_t Count() const { return entries_.size(); }
    const platform::AnalyticsParams& Entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const ParameterMap&) const = default;

private:
    platform::AnalyticsParams entries_;
};

// The value as text: integers in decimal, texts unchanged, enumeration values by member name.
std::string ValueText(const Value& value);

}  // namespace Quenda::Analytics
