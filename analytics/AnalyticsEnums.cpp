/*
 * Turns the analytics enumerations into text. One macro line per enumeration defines its Name and
 * TypeName overloads, and each Name passes its own table to the shared NameIn lookup. The tables
 * are matched to the members by position alone, so a member added or moved in the header needs the
 * same change here.
 */
#include "analytics/AnalyticsEnums.h"

#include <array>
#include <cstddef>

namespace Quenda::Analytics {
namespace {

template <class E, std::size_t N>
std::string NameIn(const std::array<const char*, N>& names, E value) {
    // The sign is tested before the cast to an unsigned index, so -1 comes back as "-1". For
    // AdResult, 1 gives "not_available" and 2, past its table of two, gives "2".
    const auto index = static_cast<std::int32_t>(value);
    if (index >= 0 && static_cast<std::size_t>(index) < N)
        return names[static_cast<std::size_t>(index)];
    return std::to_string(index);
}

}  // namespace

#define QUENDA_ANALYTICS_ENUM(Type, ...)                \
    std::string Name(Type value) {                      \
        static constexpr std::array names{__VA_ARGS__}; \
        return NameIn(names, value);                    \
    }                                                   \
    std::string_view TypeName(Type) {                   \
        return #Type;                                   \
    }

// Names listed in the order of the members' numbers, starting at 0.
QUENDA_ANALYTICS_ENUM(LevelResult, "win", "lose", "leave")
QUENDA_ANALYTICS_ENUM(LevelDifficult, "standard", "easy", "hard")
QUENDA_ANALYTICS_ENUM(LevelType, "normal", "bonus", "boss")
QUENDA_ANALYTICS_ENUM(AdType, "interstitial", "rewarded")
QUENDA_ANALYTICS_ENUM(AdResult, "success", "not_available")
QUENDA_ANALYTICS_ENUM(StartAdResult, "start", "cancel")
QUENDA_ANALYTICS_ENUM(AdWatchResult, "watched", "clicked", "canceled")
QUENDA_ANALYTICS_ENUM(SkinType, "fullbody", "head")
QUENDA_ANALYTICS_ENUM(UnlockType, "random_ads", "coins", "random_coins")
QUENDA_ANALYTICS_ENUM(RateUsReason, "new_version", "new_player")

#undef QUENDA_ANALYTICS_ENUM

}  // namespace Quenda::Analytics
