// Content files are read only when they are regular files within the size cap; anything else is
// refused before a byte is read, so a FIFO cannot block the game and a huge file cannot exhaust it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/ContentFile.h"
#include "tests/support/TempPath.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class ContentFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir = tests::UniqueTempPath("skyhand-content");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Refusal(const fs::path& path, std::uintmax_t cap = kMaxContentFileBytes) {
        try {
            ReadContentFile(path, cap);
        } catch (const ContentFileError& e) {
            return e.what();
        }
        return "(read)";
    }

    fs::path dir;
};

TEST_F(ContentFileTest, ReadsARegularFileWhole) {
    std::ofstream(dir / "scene.skene", std::ios::binary) << "{ \"objects\": [] }\n\0tail";
    EXPECT_EQ(ReadContentFile(dir / "scene.skene"), "{ \"objects\": [] }\n");
    std::ofstream(dir / "empty.skene");
    EXPECT_EQ(ReadContentFile(dir / "empty.skene"), "");
}

TEST_F(ContentFileTest, RefusesWhatIsNotAFileOrIsTooLargeBeforeReadingIt) {
#ifndef __EMSCRIPTEN__  // the browser build's file systems have no FIFOs
    ASSERT_EQ(::mkfifo((dir / "fifo.skene").c_str(), 0600), 0);
    EXPECT_EQ(Refusal(dir / "fifo.skene"), "not a regular file");
#endif
    // A file far over the cap costs nothing on disk: its size is all that is looked at.
    std::ofstream(dir / "huge.skene").close();
    fs::resize_file(dir / "huge.skene", kMaxContentFileBytes + 1);
    std::ofstream(dir / "small.skene") << "0123456789";

    EXPECT_EQ(Refusal(dir), "not a regular file");
    EXPECT_EQ(Refusal(dir / "huge.skene"), "the file is 17 MB, more than the 16 MB a content file may have");
    EXPECT_NE(Refusal(dir / "small.skene", 9).find("more than"), std::string::npos);
    EXPECT_EQ(Refusal(dir / "small.skene", 10), "(read)");
    EXPECT_EQ(Refusal(dir / "missing.skene"), "cannot be read: No such file or directory");
}

}  // namespace
}  // namespace platform
