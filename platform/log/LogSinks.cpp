/*
 * Writes log lines to standard error and to a size-limited file, whose byte count is tracked in
 * size_ rather than asked of the disk for each line.
 */
#include "platform/log/LogSinks.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace platform {

void StderrLogSink::Write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning)
        std::cerr << "warning: ";
    std::cerr << line << '\n';
}

FileLogSink::FileLogSink(const std::string& path, std::uintmax_t maxBytes, int keep)
    : path_(path), maxBytes_(maxBytes), keep_(keep) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path_, ec);
    // A file whose size cannot be read, such as a missing one, counts as empty.
    size_ = ec ? 0 : size;
    if (size_ >= maxBytes_)
        Rotate();
    else
        out_.open(path_, std::ios::app);
}

void FileLogSink::Rotate() {
    out_.close();
    std::error_code ec;
    const auto old = [&](int n) { return path_ + "." + std::to_string(n); };
    std::filesystem::remove(old(keep_), ec);
    // Highest number first, so no rename lands on a file still waiting to move: with keep_ 3, .2
    // becomes .3, then .1 becomes .2.
    for (int n = keep_ - 1; n >= 1; --n)
        std::filesystem::rename(old(n), old(n + 1), ec);
    if (keep_ >= 1)
        std::filesystem::rename(path_, old(1), ec);
    else
        std::filesystem::remove(path_, ec);
    out_.open(path_, std::ios::trunc);
    size_ = 0;
}

void FileLogSink::Write(LogLevel level, std::string_view line) {
    const std::uintmax_t bytes = line.size() + 3;  // "W " and the line end
    // An empty file is not rotated, so a line longer than maxBytes_ is still written whole.
    if (size_ > 0 && size_ + bytes > maxBytes_)
        Rotate();
    out_ << (level == LogLevel::Warning ? "W " : "M ") << line << '\n';
    out_.flush();
    size_ += bytes;
}

}  // namespace platform
