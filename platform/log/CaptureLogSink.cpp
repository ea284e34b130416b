/*
 * Answers queries by scanning the captured entries in the order they were written; the returned
 * lists are copies, so Clear() leaves them intact.
 */
#include "platform/log/CaptureLogSink.h"

#include <algorithm>

namespace platform {

std::vector<std::string> CaptureLogSink::Lines() const {
    std::vector<std::string> lines;
    for (const auto& e : entries)
        lines.push_back(e.text);
    return lines;
}

std::vector<std::string> CaptureLogSink::Lines(LogLevel level) const {
    std::vector<std::string> lines;
    for (const auto& e : entries) {
        if (e.level == level)
            lines.push_back(e.text);
    }
    return lines;
}

// Compares whole lines: "saved" does not match "file saved".
bool CaptureLogSink::Contains(std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.text == text; });
}

}  // namespace platform
