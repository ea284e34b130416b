// Screenshots land whole, under their name only, and a bad place is an error naming the file.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include "DesktopTestScene.h"
#include "platform/backends/desktop/DesktopError.h"

namespace desktop_test {
namespace {

namespace fs = std::filesystem;

// Saves a rendered frame as PNG and compares the decoded file with the captured pixels, then
// provokes two failures. Each test works in an emptied directory of its own, which lets one count
// the files left there. A frame is drawn with StepAndCapture before the saves that depend on it.
struct Screenshot : DesktopFixture {
    fs::path folder;
    void SetUp() override {
        DesktopFixture::SetUp();
        folder = fs::path(::testing::TempDir()) /
                 ("skyhand-desktop-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Leftovers of an earlier run would upset the count of directory entries.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
};

TEST_F(Screenshot, WritesThePictureDrawnAsAPngAndNothingElse) {
    if (IsSkipped())
        return;
    const desktop::RgbaImage drawn = StepAndCapture();
    const fs::path file = folder / "shot.png";
    runner.SaveScreenshot(file);
    runner.SaveScreenshot(file);  // replacing an earlier one

    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes stb return RGBA, matching the captured layout byte for byte.
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, drawn.width);
    EXPECT_EQ(height, drawn.height);
    EXPECT_TRUE(std::equal(drawn.pixels.begin(), drawn.pixels.end(), pixels));
    stbi_image_free(pixels);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
}

TEST_F(Screenshot, FailsNamingTheFileWhenItCannotBeWritten) {
    if (IsSkipped())
        return;
    // This runner is never opened, and the folder exists, so the path is not what fails.
    desktop::DesktopRunner closed;
    EXPECT_THROW(closed.SaveScreenshot(folder / "early.png"), desktop::DesktopError);

    // With a frame drawn, the missing folder is what is left to fail.
    StepAndCapture();
    const fs::path file = folder / "missing" / "shot.png";
    try {
        runner.SaveScreenshot(file);
        FAIL() << "no error for a folder that does not exist";
    } catch (const desktop::DesktopError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace desktop_test
