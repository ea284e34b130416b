#pragma once
// The analytics SDK: events are reported into a buffer, and a send appends the buffer to
// analytics.jsonl in the data directory, one JSON object a line, synced to the disk before the
// buffer is cleared. The line format is described in docs/analytics.md.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// A value of one of the game's enumerations, passed on as such rather than as text.
struct AnalyticsEnum {
    std::string type;    // the enumeration's name, "LevelResult"
    std::string name;    // the member's name, "win"
    std::int32_t value;  // the member's number, 0
    bool operator==(const AnalyticsEnum&) const = default;
};

using AnalyticsValue = std::variant<std::int32_t, std::string, AnalyticsEnum>;
// Parameters in the order they were given; the order is kept all the way into the file.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParams params;
    std::int64_t unixMillis = 0;  // wall-clock time of the report
    bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsSdk {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    using Clock = std::function<std::int64_t()>;  // milliseconds since the Unix epoch

    // Sends append to dataDir/analytics.jsonl.
    explicit AnalyticsSdk(std::filesystem::path dataDir);
    // Sends keep the encoded lines in SentLines() and touch no file.
    static std::unique_ptr<AnalyticsSdk> InMemory();

    void ReportEvent(std::string name, AnalyticsParams params);
    // Appends every buffered event and syncs the file; the buffer is cleared only when all of it
    // reached the disk. On failure the file is cut back to its length before the send, one warning
    // is logged, the events stay buffered for the next send and false is returned.
    bool SendBufferedEvents();

    const std::vector<AnalyticsEvent>& Buffered() const { return buffered_; }
    const std::vector<std::string>& SentLines() const { return sentLines_; }
    // The file sends append to; none for an in-memory SDK.
    const std::optional<std::filesystem::path>& FilePath() const { return path_; }
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // One line of analytics.jsonl, without its newline.
    static std::string EncodeLine(const AnalyticsEvent& event);

    // The process's SDK, opened by the application at start-up next to the preference store.
    static AnalyticsSdk& Open(const std::filesystem::path& dataDir);
    static AnalyticsSdk& OpenInMemory();
    // Throws std::logic_error when none is open.
    static AnalyticsSdk& Instance();
    static bool IsOpen();
    static void Close();

private:
    AnalyticsSdk() = default;
    bool AppendToFile(const std::string& text);

    std::optional<std::filesystem::path> path_;
    std::vector<AnalyticsEvent> buffered_;
    std::vector<std::string> sentLines_;
    Clock clock_;
};

}  // namespace platform
