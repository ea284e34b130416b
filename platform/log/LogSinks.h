#pragma once
// The sinks the application writes the log to: standard error and a file.

#include <fstream>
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

// Lines appended to a file, flushed after each line so a crash loses nothing already logged.
class FileLogSink final : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    bool IsOpen() const { return out_.is_open(); }
    bool Accepts(LogLevel) const override { return out_.is_open(); }
    void Write(LogLevel level, std::string_view line) override;

private:
    std::ofstream out_;
};

}  // namespace platform
