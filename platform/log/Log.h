#pragma once
// The debug log: message and warning lines sent to every registered sink.
//
// The game's exact line texts are the message; a sink may prefix time or level when it writes,
// never change the text. Formatting a line costs an allocation, so callers on hot paths ask
// Log::Wants(level) first (or use Log::MessageWith) and build the text only when a sink takes it.

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class LogLevel { Message, Warning };

class LogSink {
public:
    virtual ~LogSink() = default;
    // Whether this sink wants lines of the level; the log skips formatting when none does.
    virtual bool Accepts(LogLevel level) const = 0;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Log {
public:
    static void Message(std::string_view line) { Write(LogLevel::Message, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Write(LogLevel level, std::string_view line);

    // True when at least one registered sink accepts lines of the level. Asked on every state
    // change of every machine, so the usual answer without sinks costs no call.
    static bool Wants(LogLevel level) { return sinkCount_ != 0 && AnySinkAccepts(level); }

    // Calls makeLine() and logs its result only when some sink wants message lines.
    template <class MakeLine>
    static void MessageWith(MakeLine&& makeLine) {
        if (Wants(LogLevel::Message))
            Message(std::forward<MakeLine>(makeLine)());
    }

    // Sinks are not owned; a sink must be removed before it is destroyed (ScopedLogSink does).
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);

private:
    static bool AnySinkAccepts(LogLevel level);

    // The number of registered sinks.
    static inline std::size_t sinkCount_ = 0;
};

// Registers a sink for the lifetime of this object.
class ScopedLogSink {
public:
    explicit ScopedLogSink(LogSink& sink) : sink_(&sink) { Log::AddSink(sink_); }
    ~ScopedLogSink() { Log::RemoveSink(sink_); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    LogSink* sink_;
};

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
