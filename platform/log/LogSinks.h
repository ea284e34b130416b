#pragma once
// The sinks the application writes the log to: standard error and a file.

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "platform/log/Log.h"

namespace platform {

// Lines to standard error, warnings prefixed "warning: ". Messages can be muted.
class StderrLogSink final : public LogSink {
public:
    explicit StderrLogSink(bool messages = true) : messages_(messages) {}
    bool Accepts(LogLevel level) const override { return messages_ || level == LogLevel::Warning; }
    void Write(LogLevel level, std::string_view line) override;

private:
    bool messages_;
};

// Lines appended to a file, flushed after each line so a crash loses nothing already logged. Each
// line starts with the wall-clock time it was written, in UTC ("2027-01-01T15:34:14.120Z M ...";
// W marks a warning), so the runs that share the file can be told apart; a sink given an empty
// stamp writes "M ..." only.
// The file rotates so the log never grows without bound: when a line would take it past
// `maxBytes` (or it is that big already when opened), "<path>" becomes "<path>.1", "<path>.1"
// becomes "<path>.2" and so on, the oldest of `keep` old files is removed, and a new file starts.
class FileLogSink final : public LogSink {
public:
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;
    static constexpr int kKeep = 3;

    using Stamp = std::function<std::string()>;
    static std::string WallClockStamp();

    explicit FileLogSink(const std::string& path, std::uintmax_t maxBytes = kMaxBytes, int keep = kKeep,
                         Stamp stamp = WallClockStamp);
    bool IsOpen() const { return out_.is_open(); }
    bool Accepts(LogLevel) const override { return out_.is_open(); }
    void Write(LogLevel level, std::string_view line) override;

private:
    void Rotate();

    std::string path_;
    std::uintmax_t maxBytes_;
    int keep_;
    Stamp stamp_;
    std::uintmax_t size_ = 0;
    std::ofstream out_;
};

}  // namespace platform
