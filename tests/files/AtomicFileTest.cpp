// A file written whole replaces the old one in one step and leaves nothing behind when it fails.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/AtomicFile.h"
#include "tests/support/TempPath.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir = tests::UniqueTempPath("skyhand-atomic");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Everything in the folder but `keep`: a temporary left behind shows up here.
    std::vector<std::string> Others(const std::string& keep) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().filename() != keep)
                names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path dir;
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
    std::ofstream(dir / "attempts.jsonl") << "an older and much longer text than the new one\n";
    WriteFileAtomically(dir / "attempts.jsonl", std::string_view("new\0bytes", 9));
    EXPECT_EQ(Read(dir / "attempts.jsonl"), std::string("new\0bytes", 9));
    EXPECT_TRUE(Others("attempts.jsonl").empty());
    const auto perms = fs::status(dir / "attempts.jsonl").permissions();
    EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
    EXPECT_EQ(perms & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(AtomicFileTest, AFailedWriteNamesTheFileAndKeepsWhatWasThere) {
    // A folder in the way cannot be replaced by a file: the move into place fails.
    fs::create_directories(dir / "report.html" / "inside");
    try {
        WriteFileAtomically(dir / "report.html", "<html>");
        FAIL() << "written over a folder";
    } catch (const FileWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("report.html: cannot move it into place"), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(fs::is_directory(dir / "report.html" / "inside"));
    EXPECT_TRUE(Others("report.html").empty());

    try {
        WriteFileAtomically(dir / "missing" / "shot.png", "png");
        FAIL() << "written into a missing folder";
    } catch (const FileWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("shot.png: cannot create a temporary file"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace platform
