/*
 * Checks the game's analytics events: their parameters and value types, the log line written for
 * them, whether the SDK is asked to send, and the level start kept in the preferences. The fixture
 * opens in-memory preferences and an in-memory SDK whose clock stands at 0, so an expected event
 * can be spelled out and compared whole. The level start links the tests: it is stored, left alone
 * by a finish, and repeated in a later watch event. That repeat comes from memory within a run, or
 * from the stored string when a new GameAnalytics object stands for a new launch.
 */
#include "analytics/GameAnalytics.h"

#include <gtest/gtest.h>

#include "analytics/StoredLevelParams.h"
#include "platform/analytics_sdk/AnalyticsSdk.h"
#include "platform/log/CaptureLogSink.h"
#include "platform/prefs/Prefs.h"

namespace {

using namespace Quenda::Analytics;
using platform::AnalyticsEnum;
using platform::AnalyticsEvent;
using platform::AnalyticsParams;
using platform::AnalyticsSdk;

class GameAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs after the members are built, so neither the preferences nor the SDK is open yet
        // while analytics is being constructed.
        platform::Prefs::OpenInMemory();
        AnalyticsSdk::OpenInMemory().SetClock([] { return std::int64_t{0}; });
    }
    void TearDown() override {
        // Both are closed after each test, so a stored level start or a buffered event does not
        // carry over into the next one.
        AnalyticsSdk::Close();
        platform::Prefs::Close();
    }

    static AnalyticsSdk& Sdk() { return AnalyticsSdk::Instance(); }
    static std::string Stored() { return platform::Prefs::Instance().GetString("lastLevelStartParams", ""); }

    // The level-4 start of the 12th attempt in the first loop of the catalogue.
    void StartLevel4(GameAnalytics& analytics) {
        // Of the numbers, 12 goes out as level_count and 1 as level_loop; the flag false becomes
        // level_random 0.
        analytics.SendLevelStart(4, "Level_4", 12, 4, 1, false, LevelDifficult::standard, LevelType::normal);
    }

    // Declared before scopedLog, which refers to it: members are destroyed in reverse order, so
    // the scope ends while the sink still exists.
    platform::CaptureLogSink log;
    platform::ScopedLogSink scopedLog{log};
    GameAnalytics analytics;
};

// Difficulty and type are plain text here. A level finish sends the difficulty as an enumeration
// value instead, so its test needs a list of its own.
const AnalyticsParams LEVEL_4_START = {
    {"level_number", 4}, {"level_name", std::string("Level_4")},  {"level_count", 12},
    {"level", 4},        {"level_diff", std::string("standard")}, {"level_loop", 1},
    {"level_random", 0}, {"level_type", std::string("normal")}};

TEST_F(GameAnalyticsTest, LevelStartIsLoggedStoredReportedAndSent) {
    StartLevel4(analytics);

    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "SendEvent: level_start: level_number 4;level_name Level_4;level_count 12;"
                               "level 4;level_diff standard;level_loop 1;level_random 0;level_type normal;"});
    // Unlike the log line, the stored form joins name and value with an equals sign and has no
    // semicolon after the last pair.
    EXPECT_EQ(Stored(),
              "level_number=4;level_name=Level_4;level_count=12;level=4;level_diff=standard;level_loop=1;"
              "level_random=0;level_type=normal");
    EXPECT_TRUE(Sdk().Buffered().empty()) << "a level start asks the SDK to send";
    EXPECT_EQ(Sdk().SentLines(),
              std::vector<std::string>{AnalyticsSdk::EncodeLine({"level_start", LEVEL_4_START, 0})});

    // The flag, difficulty and type all differ from the first start, so the searches below cannot
    // match what that one stored.
    analytics.SendLevelStart(4, "Level_4", 13, 14, 2, true, LevelDifficult::hard, LevelType::boss);
    EXPECT_NE(Stored().find("level_random=1;level_type=boss"), std::string::npos)
        << "true goes out as the integer 1";
    EXPECT_NE(Stored().find("level_diff=hard"), std::string::npos);
}

TEST_F(GameAnalyticsTest, LevelFinishCarriesEnumValuesAndContinueOnlyWhenPositive) {
    StartLevel4(analytics);
    const std::string storedAtStart = Stored();
    // Drops the line logged by the level start, leaving just the three finishes to compare at the
    // end.
    log.Clear();

    // The values lie on both sides of the limit: 0 and -1 must leave the parameter out, 1 is the
    // smallest count that adds it.
    for (const int continueCount : {0, -1, 1}) {
        analytics.SendLevelFinish(4, "Level_4", 13, 4, 1, LevelResult::win, 42, 100, false,
                                  LevelDifficult::standard, LevelType::normal, continueCount);
    }
    AnalyticsParams expected = {{"level_number", 4},
                                {"level_name", std::string("Level_4")},
                                {"level_count", 13},
                                {"level", 4},
                                {"level_diff", AnalyticsEnum{"LevelDifficult", "standard", 0}},
                                {"level_loop", 1},
                                {"level_random", 0},
                                {"level_type", std::string("normal")},
                                {"result", AnalyticsEnum{"LevelResult", "win", 0}},
                                {"time", 42},
                                {"progress", 100}};
    const auto& lines = Sdk().SentLines();
    // One line from the level start, at index 0, and three from the finishes.
    ASSERT_EQ(lines.size(), 4u) << "every finish asks the SDK to send";
    EXPECT_EQ(lines[1], AnalyticsSdk::EncodeLine({"level_finish", expected, 0}));
    EXPECT_EQ(lines[2], lines[1]);
    // The parameter comes after progress, at the end of the list, because order counts in the
    // encoded line.
    expected.emplace_back("continue", 1);
    EXPECT_EQ(lines[3], AnalyticsSdk::EncodeLine({"level_finish", expected, 0}));

    // The log shows an enumeration value by its name alone, whereas the sent line also holds its
    // type and number.
    const std::string line =
        "SendEvent: level_finish: level_number 4;level_name Level_4;level_count 13;level 4;"
        "level_diff standard;level_loop 1;level_random 0;level_type normal;result win;time 42;"
        "progress 100;";
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{line, line, line + "continue 1;"}));
    EXPECT_EQ(Stored(), storedAtStart) << "a finish leaves the stored start alone";
}

TEST_F(GameAnalyticsTest, AdSkinAndRateEventsAreReportedButNotSent) {
    // The connection flag goes out as the text "true" or "false", unlike level_random, which is
    // the integer 0 or 1.
    analytics.VideoAdsAvailable(AdType::rewarded, "shop", AdResult::not_available, false);
    analytics.VideoAdsStarted(AdType::interstitial, "result", StartAdResult::cancel, true);
    analytics.SkinUnlock(SkinType::fullbody, "gold", UnlockType::random_coins);
    analytics.RateUs(RateUsReason::new_version, 5);

    EXPECT_TRUE(Sdk().SentLines().empty());
    // Listed in the order of the calls above, since the buffer keeps that order; the closing 0 of
    // each event is the time from the fixed clock.
    const std::vector<AnalyticsEvent> expected = {
        {"video_ads_available",
         {{"ad_type", std::string("rewarded")},
          {"placement", std::string("shop")},
          {"result", std::string("not_available")},
          {"connection", std::string("false")}},
         0},
        {"video_ads_started",
         {{"ad_type", std::string("interstitial")},
          {"placement", std::string("result")},
          {"result", std::string("cancel")},
          {"connection", std::string("true")}},
         0},
        {"skin_unlock",
         {{"skin_type", std::string("fullbody")},
          {"skin_name", std::string("gold")},
          {"unlock_type", std::string("random_coins")}},
         0},
        {"rate_us", {{"show_reason", std::string("new_version")}, {"rate_result", 5}}, 0}};
    EXPECT_EQ(Sdk().Buffered(), expected);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "SendEvent: video_ads_available: ad_type rewarded;placement shop;result not_available;"
                  "connection false;",
                  "SendEvent: video_ads_started: ad_type interstitial;placement result;result cancel;"
                  "connection true;",
                  "SendEvent: skin_unlock: skin_type fullbody;skin_name gold;unlock_type random_coins;",
                  "SendEvent: rate_us: show_reason new_version;rate_result 5;"}));
}

// The four parameters that lead a watch event; the level parameters follow them, whatever their
// source.
AnalyticsParams WatchHead() {
    return {{"ad_type", std::string("rewarded")},
            {"placement", std::string("revive")},
            {"result", std::string("watched")},
            {"connection", std::string("true")}};
}

// Takes head by value so it can grow here, while tail is only read: LEVEL_4_START is passed as one
// and must stay unchanged.
AnalyticsParams Concat(AnalyticsParams head, const AnalyticsParams& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(GameAnalyticsTest, VideoAdsWatchRepeatsTheLastLevelStart) {
    // Takes the object as a parameter so that the same call can be made on the fixture's analytics
    // and on a relaunched one.
    auto watch = [](GameAnalytics& a) {
        a.VideoAdsWatch(AdType::rewarded, "revive", AdWatchResult::watched, true);
    };

    // First launch: placeholders, with enumeration values.
    watch(analytics);
    // A watch event does not trigger a send, so it is still in the buffer as the newest entry.
    EXPECT_EQ(Sdk().Buffered().back().params,
              Concat(WatchHead(), {{"level_number", 0},
                                   {"level_name", std::string("empty")},
                                   {"level_count", 0},
                                   {"level", 0},
                                   {"level_diff", AnalyticsEnum{"LevelDifficult", "standard", 0}},
                                   {"level_loop", 0},
                                   {"level_random", 0},
                                   {"level_type", AnalyticsEnum{"LevelType", "normal", 0}}}));

    // After a start in this run: the typed parameters of that start.
    StartLevel4(analytics);
    // The level start has just sent and emptied the buffer, the first watch event included, so
    // back() below is the event from this call.
    watch(analytics);
    EXPECT_EQ(Sdk().Buffered().back().params, Concat(WatchHead(), LEVEL_4_START));
    EXPECT_EQ(log.Lines().back(),
              "SendEvent: video_ads_watch: ad_type rewarded;placement revive;result watched;connection true;"
              "level_number 4;level_name Level_4;level_count 12;level 4;level_diff standard;level_loop 1;"
              "level_random 0;level_type normal;");

    // A fresh launch: the stored string, every value read back as text.
    GameAnalytics relaunched;
    // The new object has seen no level start, but the preferences are still those the first object
    // wrote to.
    watch(relaunched);
    AnalyticsParams asTexts;
    // The stored string keeps no types: level_count 12, an integer within the run, comes back as
    // the text "12".
    for (const auto& [key, value] : LEVEL_4_START)
        asTexts.emplace_back(key, ValueText(value));
    EXPECT_EQ(Sdk().Buffered().back().params, Concat(WatchHead(), asTexts));
}

TEST_F(GameAnalyticsTest, ALevelNameHoldingEqualsIsStoredAsItIsAndReadBackCut) {
    // The stored pair reads level_name=Boss=Final. Reading takes the value only up to the second
    // equals sign, so "Boss" comes back and "Final" is lost.
    analytics.SendLevelStart(2, "Boss=Final", 3, 2, 1, false, LevelDifficult::standard, LevelType::normal);
    EXPECT_NE(Stored().find(";level_name=Boss=Final;"), std::string::npos);
    GameAnalytics relaunched;
    relaunched.VideoAdsWatch(AdType::rewarded, "revive", AdWatchResult::clicked, false);
    const auto& params = Sdk().Buffered().back().params;
    // Stops the test before index 5 is read from a shorter list. Four leading parameters fill 0 to
    // 3 and level_number is 4, which puts level_name at 5.
    ASSERT_GT(params.size(), 5u);
    EXPECT_EQ(params[5],
              (std::pair<std::string, platform::AnalyticsValue>{"level_name", std::string("Boss")}));
}

TEST_F(GameAnalyticsTest, AMalformedStoredStartFailsTheWatchEventWithoutSendingIt) {
    // The first string has a piece without an equals sign, the second names the same key twice. No
    // level start has been made on analytics, so the watch event has to read them.
    for (const char* stored : {"level_number=4;level_name", "level=1;level=2"}) {
        platform::Prefs::Instance().SetString("lastLevelStartParams", stored);
        log.Clear();
        EXPECT_THROW(analytics.VideoAdsWatch(AdType::rewarded, "revive", AdWatchResult::watched, true),
                     StoredLevelParamsError)
            << stored;
        // The stored string must be parsed before anything is logged or reported, so that a
        // failure leaves no partial event behind.
        EXPECT_TRUE(log.entries.empty()) << stored;
        EXPECT_TRUE(Sdk().Buffered().empty()) << stored;
    }
}

TEST(GameAnalyticsInstance, IsOnePerRun) {
    // Compares addresses: with two objects, a level start made on one would reach the other only
    // through the stored string, as text.
    EXPECT_EQ(&GameAnalytics::Instance(), &GameAnalytics::Instance());
}

}  // namespace
