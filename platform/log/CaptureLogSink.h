#pragma once
// A sink that keeps every line in memory, so a test can check what was logged.

#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"

namespace platform {

// Keeps every line in memory, for tests.
class CaptureLogSink final : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string text;
        bool operator==(const Entry&) const = default;
    };

    bool Accepts(LogLevel) const override { return true; }
    void Write(LogLevel level, std::string_view line) override {
        entries.push_back({level, std::string(line)});
    }

    // The texts of the captured lines, optionally only those of one level.
    std::vector<std::string> Lines() const;
    std::vector<std::string> Lines(LogLevel level) const;
    bool Contains(std::string_view text) const;
    void Clear() { entries.clear(); }

    std::vector<Entry> entries;
};

}  // namespace platform
