#include "platform/log/LogSinks.h"

#include <iostream>

namespace platform {

void StderrLogSink::Write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning)
        std::cerr << "warning: ";
    std::cerr << line << '\n';
}

FileLogSink::FileLogSink(const std::string& path) : out_(path, std::ios::app) {}

void FileLogSink::Write(LogLevel level, std::string_view line) {
    out_ << (level == LogLevel::Warning ? "W " : "M ") << line << '\n';
    out_.flush();
}

}  // namespace platform
