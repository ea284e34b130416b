// The log file rotates: it never grows past its bound, and only a few old files are kept.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/LogSinks.h"
#include "tests/support/TempPath.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(LogFileTest, RotatesAtItsBoundAndKeepsAFewOldFiles) {
    const fs::path dir = tests::UniqueTempPath("skyhand-log");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "skyhand.log").string();
    const std::string line(37, 'x');  // 40 bytes a line in the file
    {
        FileLogSink sink(path, 100, 2, nullptr);
        for (int i = 0; i < 20; ++i)
            sink.Write(LogLevel::Message, line);
    }
    EXPECT_TRUE(fs::exists(path + ".1"));
    EXPECT_TRUE(fs::exists(path + ".2"));
    EXPECT_FALSE(fs::exists(path + ".3"));
    for (const std::string& file : {path, path + ".1", path + ".2"})
        EXPECT_LE(fs::file_size(file), 100u) << file;

    // A file already over the bound when the game starts is rotated before anything is added.
    std::ofstream(path, std::ios::trunc) << std::string(150, 'y') << '\n';
    {
        FileLogSink sink(path, 100, 2, nullptr);
        sink.Write(LogLevel::Warning, "fresh");
    }
    EXPECT_EQ(fs::file_size(path), 8u);
    EXPECT_EQ(fs::file_size(path + ".1"), 151u);
    fs::remove_all(dir);
}

TEST(LogFileTest, EveryLineCarriesItsTimeAndTheStampCountsTowardsTheBound) {
    const fs::path dir = tests::UniqueTempPath("skyhand-log-stamp");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "skyhand.log").string();
    {
        FileLogSink sink(path, 60, 1, [] { return std::string("2027-01-01T15:34:14.120Z"); });
        sink.Write(LogLevel::Message, "first run");
        sink.Write(LogLevel::Warning, "second line");  // 25 + 2 + 11 + 1 more: past 60, rotated
    }
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "2027-01-01T15:34:14.120Z W second line");
    std::ifstream old(path + ".1");
    std::getline(old, line);
    EXPECT_EQ(line, "2027-01-01T15:34:14.120Z M first run");

    const std::string now = FileLogSink::WallClockStamp();
    EXPECT_EQ(now.size(), 24u) << now;
    EXPECT_EQ(now.substr(10, 1), "T");
    EXPECT_EQ(now.back(), 'Z');
    fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
