/*
 * Writes log lines to standard error, or to a file kept near a size limit by rotation. The file
 * sink takes its starting byte count from the existing file, and each write adds to it. The
 * constructor and the write path both check that count to decide when to rotate, which sets it
 * back to zero.
 */
#include "platform/log/LogSinks.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace platform {

void StderrLogSink::Write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning)
        std::cerr << "warning: ";
    std::cerr << line << '\n';
}

std::string FileLogSink::WallClockStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[64];  // room for any int the fields could hold, so the compiler sees no cut
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

FileLogSink::FileLogSink(const std::string& path, std::uintmax_t maxBytes, int keep, Stamp stamp)
    : path_(path), maxBytes_(maxBytes), keep_(keep), stamp_(std::move(stamp)) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path_, ec);
    // A file whose size cannot be read, such as one not yet created, counts as empty.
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
    // Runs from the oldest down so no rename lands on a file still to be moved: with keep_ 3, ".2"
    // becomes ".3", then ".1" becomes ".2". A missing old file only sets ec, which is ignored.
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
    std::string stamp = stamp_ ? stamp_() : std::string();
    if (!stamp.empty())
        stamp += ' ';
    const std::uintmax_t bytes = stamp.size() + line.size() + 3;  // "W " and the line end
    // An empty file takes even a line longer than the limit, since rotating would gain no room.
    if (size_ > 0 && size_ + bytes > maxBytes_)
        Rotate();
    out_ << stamp << (level == LogLevel::Warning ? "W " : "M ") << line << '\n';
    out_.flush();
    size_ += bytes;
}

}  // namespace platform
