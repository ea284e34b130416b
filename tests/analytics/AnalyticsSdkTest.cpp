/*
 * Checks how the SDK turns reported events into lines of JSON and what becomes of them when a send
 * succeeds, fails or meets a damaged file. The fixture's tests report events under a fixed clock,
 * send them to a file in a temporary directory, then read that file back split into lines. The two
 * plain tests use no file: one encodes an event directly, the other drives the process-wide
 * instance, which has to be opened before use.
 */
#include "platform/analytics_sdk/AnalyticsSdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/log/CaptureLogSink.h"
#include "tests/prefs/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::AnalyticsEnum;
using platform::AnalyticsSdk;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The default-made second iterator marks the end of the stream, so a file that cannot be
    // opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    // Only text closed by a newline becomes a line: "a\nb\n" gives two and leaves start at 4, the
    // size. For "a\nb" start stops at 2 of 3, so the check after the loop fails.
    for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    EXPECT_EQ(start, text.size()) << "the file ends with a complete line";
    return lines;
}

class AnalyticsSdkFile : public ::testing::Test {
protected:
    void SetUp() override {
        sdk.SetClock([] { return std::int64_t{1700000000123}; });
    }
    fs::path File() const { return dir / "analytics.jsonl"; }

    // Must be declared before sdk, which takes its path from it while the members are built in
    // order.
    skyhand_test::TempDir dir;
    AnalyticsSdk sdk{dir.path()};
};

TEST_F(AnalyticsSdkFile, SendAppendsOneJsonObjectPerEventKeepingParameterOrder) {
    sdk.ReportEvent("level_finish", {{"level_number", 3},
                                     {"level_name", std::string("Level_3")},
                                     {"result", AnalyticsEnum{"LevelResult", "lose", 1}},
                                     {"a_key_that_sorts_first", 0}});
    sdk.ReportEvent("rate_us", {});
    EXPECT_FALSE(fs::exists(File())) << "reports only fill the buffer";
    EXPECT_EQ(sdk.Buffered().size(), 2u);

    ASSERT_TRUE(sdk.SendBufferedEvents());
    EXPECT_TRUE(sdk.Buffered().empty());
    const auto lines = Lines(ReadFile(File()));
    ASSERT_EQ(lines.size(), 2u);
    // Compared as raw text, so the order of the outer keys and the lack of spaces count too;
    // comparing parsed objects ignores both.
    EXPECT_EQ(lines[0],
              R"({"event":"level_finish","unix_ms":1700000000123,"params":[["level_number",3],)"
              R"(["level_name","Level_3"],["result",{"enum":"LevelResult","name":"lose","value":1}],)"
              R"(["a_key_that_sorts_first",0]]})");
    EXPECT_EQ(json::parse(lines[1]),
              json::parse(R"({"event":"rate_us","unix_ms":1700000000123,"params":[]})"));

    sdk.ReportEvent("level_start", {{"level", 4}});
    ASSERT_TRUE(sdk.SendBufferedEvents());
    const auto after = Lines(ReadFile(File()));
    ASSERT_EQ(after.size(), 3u) << "a later send appends";
    EXPECT_EQ(json::parse(after[2])["event"], "level_start");
    EXPECT_TRUE(sdk.SendBufferedEvents()) << "an empty buffer sends nothing and succeeds";
    EXPECT_EQ(Lines(ReadFile(File())).size(), 3u);
}

TEST_F(AnalyticsSdkFile, ATornLastLineFromACrashDoesNotSpoilTheNextEvent) {
    // The temporary stream closes at the end of this statement, so the half line is on disk,
    // without a newline, before the send.
    std::ofstream(File(), std::ios::binary) << R"({"event":"level_start","par)";
    sdk.ReportEvent("level_finish", {{"time", 12}});
    ASSERT_TRUE(sdk.SendBufferedEvents());
    const auto lines = Lines(ReadFile(File()));
    // The send has to end the torn line first; otherwise the new event would join it in one line
    // that cannot be parsed.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"event":"level_start","par)");
    EXPECT_EQ(json::parse(lines[1])["params"], json::parse(R"([["time",12]])"));
}

TEST_F(AnalyticsSdkFile, AFailedSendKeepsTheEventsForTheNextOne) {
    sdk.ReportEvent("level_start", {{"level", 1}});
    // With its directory gone the file cannot be created, which makes the send fail.
    fs::remove_all(dir.path());
    platform::CaptureLogSink log;
    {
        platform::ScopedLogSink scoped(log);
        EXPECT_FALSE(sdk.SendBufferedEvents());
    }
    ASSERT_EQ(log.Lines(platform::LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.entries[0].text.find(File().string()), std::string::npos) << log.entries[0].text;
    EXPECT_EQ(sdk.Buffered().size(), 1u);

    fs::create_directory(dir.path());
    sdk.ReportEvent("level_finish", {{"level", 1}});
    ASSERT_TRUE(sdk.SendBufferedEvents());
    const auto lines = Lines(ReadFile(File()));
    // The kept event goes out ahead of the one reported after the failure.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[0])["event"], "level_start");
    EXPECT_EQ(json::parse(lines[1])["event"], "level_finish");
}

TEST(AnalyticsSdkEncoding, TextThatIsNotUtf8IsReplacedNotFatal) {
    const std::string line =
        AnalyticsSdk::EncodeLine({"level_start", {{"level_name", std::string("Lev\xff\xfe")}}, 0});
    // The bytes FF and FE cannot occur in UTF-8; each becomes U+FFFD, encoded as EF BF BD.
    EXPECT_EQ(json::parse(line)["params"][0][1], "Lev\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(AnalyticsSdkProcess, InMemorySdkKeepsSentLinesAndTheProcessSdkMustBeOpened) {
    // Clears whatever instance an earlier test left open, so that the throw below does not depend
    // on test order.
    AnalyticsSdk::Close();
    EXPECT_THROW(AnalyticsSdk::Instance(), std::logic_error);
    auto& sdk = AnalyticsSdk::OpenInMemory();
    EXPECT_EQ(&AnalyticsSdk::Instance(), &sdk);
    EXPECT_FALSE(sdk.FilePath());
    sdk.SetClock([] { return std::int64_t{5}; });
    sdk.ReportEvent("rate_us", {{"rate_result", 4}});
    ASSERT_TRUE(sdk.SendBufferedEvents());
    EXPECT_EQ(sdk.SentLines(),
              std::vector<std::string>{AnalyticsSdk::EncodeLine({"rate_us", {{"rate_result", 4}}, 5})});
    AnalyticsSdk::Close();
}

}  // namespace
