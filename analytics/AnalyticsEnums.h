#pragma once
// The enumerations of the analytics events. Their members are spelled as the analytics service
// expects to read them, so they break the game's naming rule on purpose.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/analytics_sdk/AnalyticsSdk.h"

namespace Quenda::Analytics {

enum class LevelResult : std::int32_t { win = 0, lose = 1, leave = 2 };
enum class LevelDifficult : std::int32_t { standard = 0, easy = 1, hard = 2 };
enum class LevelType : std::int32_t { normal = 0, bonus = 1, boss = 2 };
enum class AdType : std::int32_t { interstitial = 0, rewarded = 1 };
enum class AdResult : std::int32_t { success = 0, not_available = 1 };
enum class StartAdResult : std::int32_t { start = 0, cancel = 1 };
enum class AdWatchResult : std::int32_t { watched = 0, clicked = 1, canceled = 2 };
enum class SkinType : std::int32_t { fullbody = 0, head = 1 };
enum class UnlockType : std::int32_t { random_ads = 0, coins = 1, random_coins = 2 };
enum class RateUsReason : std::int32_t { new_version = 0, new_player = 1 };

// The member's name ("not_available"); a value outside the enumeration gives its number.
std::string Name(LevelResult value);
std::string Name(LevelDifficult value);
std::string Name(LevelType value);
std::string Name(AdType value);
std::string Name(AdResult value);
std::string Name(StartAdResult value);
std::string Name(AdWatchResult value);
std::string Name(SkinType value);
std::string Name(UnlockType value);
std::string Name(RateUsReason value);

// The enumeration's own name ("AdResult").
std::string_view TypeName(LevelResult);
std::string_view TypeName(LevelDifficult);
std::string_view TypeName(LevelType);
std::string_view TypeName(AdType);
std::string_view TypeName(AdResult);
std::string_view TypeName(StartAdResult);
std::string_view TypeName(AdWatchResult);
std::string_view TypeName(SkinType);
std::string_view TypeName(UnlockType);
std::string_view TypeName(RateUsReason);

// A parameter value that is the enumeration value itself, not its name as text.
template <class E>
platform::AnalyticsValue EnumValue(E value) {
    return platform::AnalyticsEnum{std::string(TypeName(value)), Name(value),
                                   static_cast<std::int32_t>(value)};
}

// A parameter value that is the member's name as text.
template <class E>
platform::AnalyticsValue NameValue(E value) {
    return Name(value);
}

}  // namespace Quenda::Analytics
