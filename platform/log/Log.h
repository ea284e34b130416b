#pragma once
// The debug log: message and warning lines sent to every registered sink.
//
// The game's exact line texts are the message; a sink may prefix time or level when it writes,
// never change the text. Formatting a line costs an allocation, so callers on hot paths ask
// Log::Wants(level) first (or use Log::MessageWith) and build the text only when a sink takes it.
// The sinks the application installs are in LogSinks.h; the tests' in-memory sink in
// CaptureLogSink.h.

#include <cstddef>
#include <string_view>
#include <utility>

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

}  // namespace platform
