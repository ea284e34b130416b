#include "platform/log/Log.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform {
namespace {

std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks;
    return sinks;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    // Copy: a sink may remove itself (or another) while writing. There are seldom more than a
    // few, so the copy lives on the stack and a line costs no allocation of its own.
    constexpr std::size_t kOnStack = 8;
    const auto& registered = Sinks();
    if (registered.size() <= kOnStack) {
        std::array<LogSink*, kOnStack> sinks{};
        const std::size_t count = registered.size();
        std::copy(registered.begin(), registered.end(), sinks.begin());
        for (std::size_t i = 0; i < count; ++i) {
            if (sinks[i]->Accepts(level))
                sinks[i]->Write(level, line);
        }
        return;
    }
    const auto sinks = registered;
    for (LogSink* sink : sinks) {
        if (sink->Accepts(level))
            sink->Write(level, line);
    }
}

bool Log::AnySinkAccepts(LogLevel level) {
    for (const LogSink* sink : Sinks()) {
        if (sink->Accepts(level))
            return true;
    }
    return false;
}

void Log::AddSink(LogSink* sink) {
    auto& sinks = Sinks();
    if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end())
        sinks.push_back(sink);
    sinkCount_ = sinks.size();
}

void Log::RemoveSink(LogSink* sink) {
    auto& sinks = Sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    sinkCount_ = sinks.size();
}

}  // namespace platform
