#pragma once
// The game's analytics events: fixed names, parameter keys in a fixed order, and the parameters of
// the last level start kept (in memory and in the preference store) so later events can repeat
// them. Every event is written to the debug log as "SendEvent: <name>: <key> <value>;..." and
// reported to the analytics SDK.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/AnalyticsEnums.h"
#include "analytics/ParameterMap.h"

namespace Quenda::Analytics {

class GameAnalytics {
public:
    // The single instance of the run, created on the first call.
    static GameAnalytics& Instance();

    // The game uses Instance(); a separately made object behaves like the one of a fresh launch.
    GameAnalytics() = default;
    GameAnalytics(const GameAnalytics&) = delete;
    GameAnalytics& operator=(const GameAnalytics&) = delete;

    // "level_start"; keeps its parameters for later events and asks the SDK to send its buffer.
    void SendLevelStart(int level_number, const std::string& level_name, int level_count, int level,
                        int level_loop, bool level_random, LevelDifficult level_diff, LevelType level_type);
    // "level_finish"; "continue" is present only when continueCount is above 0. Sends the buffer.
    void SendLevelFinish(int level_number, const std::string& level_name, int level_count, int level,
                         int level_loop, LevelResult level_result, int time, int progress, bool level_random,
                         LevelDifficult level_diff, LevelType level_type, int continueCount);

    void VideoAdsAvailable(AdType type, const std::string& placement, AdResult result, bool connection);
    void VideoAdsStarted(AdType type, const std::string& placement, StartAdResult result, bool connection);
    // Also carries the last level start's parameters. Throws StoredLevelParamsError, sending
    // nothing, when they must be read back from a malformed stored string.
    void VideoAdsWatch(AdType type, const std::string& placement, AdWatchResult result, bool connection);
    void SkinUnlock(SkinType type, const std::string& skinName, UnlockType unlockType);
    void RateUs(RateUsReason reason, int stars);

private:
    static constexpr const char* LAST_LEVEL_START_KEY = "lastLevelStartParams";
    static std::unique_ptr<GameAnalytics> instance;

    // This run's last level start if there was one, else the stored one, else placeholders.
    ParameterMap LastLevelStartParams() const;
    void SendEvent(std::string_view name, const ParameterMap& params, bool sendBuffer);

    std::optional<ParameterMap> lastLevelParams;
};

}  // namespace Quenda::Analytics
