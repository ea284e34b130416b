/*
 * Builds the parameter list of each analytics event and passes it to SendEvent, which logs it and
 * then reports it to the SDK. SendLevelStart also leaves its parameters in lastLevelParams and, as
 * text, in the preference store. VideoAdsWatch gets them back through LastLevelStartParams and
 * appends them to its own. The level events ask the SDK to send its buffer at once; the ad, skin
 * and rating events do not.
 */
#include "analytics/GameAnalytics.h"

#include "analytics/StoredLevelParams.h"
#include "platform/analytics_sdk/AnalyticsSdk.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace Quenda::Analytics {
namespace {

// Booleans go out as the integers 0 and 1, except "connection", which is the text "true" or "false".
std::int32_t Flag(bool value) {
    return value ? 1 : 0;
}
std::string BoolText(bool value) {
    return value ? "true" : "false";
}

// Shared by the three ad events, so they begin with the same four keys in the same order. Each
// event has its own result enumeration, so the caller converts the result to a Value first.
ParameterMap AdParams(AdType type, const std::string& placement, Value result, bool connection) {
    ParameterMap params;
    params.Add("ad_type", NameValue(type));
    params.Add("placement", placement);
    params.Add("result", std::move(result));
    params.Add("connection", BoolText(connection));
    return params;
}

}  // namespace

std::unique_ptr<GameAnalytics> GameAnalytics::instance;

GameAnalytics& GameAnalytics::Instance() {
    if (!instance)
        instance = std::make_unique<GameAnalytics>();
    return *instance;
}

void GameAnalytics::SendEvent(std::string_view name, const ParameterMap& params, bool sendBuffer) {
    platform::Log::MessageWith([&] {
        std::string line = "SendEvent: " + std::string(name) + ": ";
        for (const auto& [key, value] : params)
            line += key + " " + ValueText(value) + ";";
        return line;
    });
    auto& sdk = platform::AnalyticsSdk::Instance();
    // The entries go out in the order they were added. The buffer is sent after the report, so
    // that the request covers the event just reported.
    sdk.ReportEvent(std::string(name), params.Entries());
    if (sendBuffer)
        sdk.SendBufferedEvents();
}

void GameAnalytics::SendLevelStart(int level_number, const std::string& level_name, int level_count,
                                   int level, int level_loop, bool level_random, LevelDifficult level_diff,
                                   LevelType level_type) {
    ParameterMap params;
    params.Add("level_number", level_number);
    params.Add("level_name", level_name);
    params.Add("level_count", level_count);
    params.Add("level", level);
    params.Add("level_diff", NameValue(level_diff));
    params.Add("level_loop", level_loop);
    params.Add("level_random", Flag(level_random));
    params.Add("level_type", NameValue(level_type));

    // The copy in memory keeps the type of each value, while the stored copy is plain text. An ad
    // watched later in this run therefore repeats level_number as an integer, but one in a later
    // run, before any level start, repeats it as text such as "4".
    lastLevelParams = params;
    platform::Prefs::Instance().SetString(LAST_LEVEL_START_KEY, FormatStoredLevelParams(params));
    SendEvent("level_start", params, true);
}

void GameAnalytics::SendLevelFinish(int level_number, const std::string& level_name, int level_count,
                                    int level, int level_loop, LevelResult level_result, int time,
                                    int progress, bool level_random, LevelDifficult level_diff,
                                    LevelType level_type, int continueCount) {
    ParameterMap params;
    params.Add("level_number", level_number);
    params.Add("level_name", level_name);
    params.Add("level_count", level_count);
    params.Add("level", level);
    // level_diff goes out here as an enumeration value, whereas level_start sends the same key as
    // text. level_type is text in both events, and result is an enumeration value.
    params.Add("level_diff", EnumValue(level_diff));
    params.Add("level_loop", level_loop);
    params.Add("level_random", Flag(level_random));
    params.Add("level_type", NameValue(level_type));
    params.Add("result", EnumValue(level_result));
    params.Add("time", time);
    params.Add("progress", progress);
    if (continueCount > 0)
        params.Add("continue", continueCount);
    SendEvent("level_finish", params, true);
}

void GameAnalytics::VideoAdsAvailable(AdType type, const std::string& placement, AdResult result,
                                      bool connection) {
    SendEvent("video_ads_available", AdParams(type, placement, NameValue(result), connection), false);
}

void GameAnalytics::VideoAdsStarted(AdType type, const std::string& placement, StartAdResult result,
                                    bool connection) {
    SendEvent("video_ads_started", AdParams(type, placement, NameValue(result), connection), false);
}

void GameAnalytics::VideoAdsWatch(AdType type, const std::string& placement, AdWatchResult result,
                                  bool connection) {
    // The level keys follow the four ad keys. The two sets must stay disjoint, because Add throws
    // on a repeated key: a new level_start parameter called "result" or "placement" would make
    // this event throw. Everything that can throw while the parameters are gathered runs before
    // SendEvent, so a failure leaves nothing logged or reported.
    ParameterMap params = AdParams(type, placement, NameValue(result), connection);
    for (const auto& [key, value] : LastLevelStartParams())
        params.Add(key, value);
    SendEvent("video_ads_watch", params, false);
}

void GameAnalytics::SkinUnlock(SkinType type, const std::string& skinName, UnlockType unlockType) {
    ParameterMap params;
    params.Add("skin_type", NameValue(type));
    params.Add("skin_name", skinName);
    params.Add("unlock_type", NameValue(unlockType));
    SendEvent("skin_unlock", params, false);
}

void GameAnalytics::RateUs(RateUsReason reason, int stars) {
    ParameterMap params;
    params.Add("show_reason", NameValue(reason));
    params.Add("rate_result", stars);
    SendEvent("rate_us", params, false);
}

ParameterMap GameAnalytics::LastLevelStartParams() const {
    if (lastLevelParams)
        return *lastLevelParams;
    // Reached only while this run has had no level start. The parsed result is not cached, so each
    // such call reads and parses the stored text again.
    const std::string stored = platform::Prefs::Instance().GetString(LAST_LEVEL_START_KEY, "");
    if (!stored.empty())
        return ParseStoredLevelParams(stored);

    // Nothing started yet on this install.
    ParameterMap params;
    // The placeholders use the same eight keys in the same order as SendLevelStart, so the event
    // keeps its set of keys on a fresh install. A key added there has to be added here too.
    // level_diff and level_type are enumeration values here, not text.
    params.Add("level_number", 0);
    params.Add("level_name", "empty");
    params.Add("level_count", 0);
    params.Add("level", 0);
    params.Add("level_diff", EnumValue(LevelDifficult::standard));
    params.Add("level_loop", 0);
    params.Add("level_random", 0);
    params.Add("level_type", EnumValue(LevelType::normal));
    return params;
}

}  // namespace Quenda::Analytics
