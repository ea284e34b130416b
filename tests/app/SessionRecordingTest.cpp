// A recorded session that cannot be read names its file, line and column, whatever is wrong with
// it; no library error text reaches the player.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/SessionRecording.h"
#include "tests/support/TempPath.h"

namespace {

namespace fs = std::filesystem;

// Each bad text is written to one reused file and loaded, and the error must begin with the right
// position. A valid recording then shows that the loader does not simply refuse everything, and a
// folder covers a path that is no file at all.
TEST(SessionRecordingTest, BadRecordingsNameFileLineAndColumn) {
    const fs::path file = tests::UniqueTempPath("skyhand-recording");
    const std::string header = "skyhand-session 1 screen 1080 1920 level 2\n";
    struct Case {
        std::string text;
        std::string error;  // after "<file>:"
    };
    // Columns count from 1 and point at the start of the faulty field: "1 000 540 960 " is 14
    // characters, so a bad hash is at 15. For a missing field it is one past the text: 29
    // characters give 30. The hash with a plus sign is 16 characters long, so a length check alone
    // would accept it.
    const Case cases[] = {
        {"skyhand-session 2 screen 1080 1920 level 2\n", "1:17: expected the header"},
        {"skyhand-session 1 screen 1080\n", "1:30: expected the header"},
        {"skyhand-session 1 screen 0 1920 level 2\n", "1:26: screen width: expected a whole number"},
        {"skyhand-session 1 screen 1080 1920 level x\n", "1:42: level: expected a level number"},
        {header + "1 000 540 960 00000000000000zz\n", "2:15: state hash: expected 16 hexadecimal digits"},
        {header + "1 000 540 960 +000000000000001\n", "2:15: state hash: expected 16 hexadecimal digits"},
        {header + "1 000 540 960 0000000000000001 extra\n", "2:32: expected 'frame"},
        {header + "1 0a0 540 960 0000000000000001\n", "2:3: buttons: expected three of 0 and 1"},
        {header + "1 000 nan 960 0000000000000001\n", "2:7: x: expected a number"},
        {header + "2 000 540 960 0000000000000001\n", "2:1: frames must follow one another from 1"},
        {"", "1:1: expected the header"},
    };
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        try {
            app::SessionRecording::Load(file);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const app::SessionRecordingError& e) {
            // rfind from position 0 can match only at the start, so the message must begin with
            // this text but may go on after it.
            EXPECT_EQ(std::string(e.what()).rfind(file.string() + ":" + c.error, 0), 0u) << e.what();
        }
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << header << "1 100 540.5 960 00000000000000ff\n";
    const app::SessionRecording good = app::SessionRecording::Load(file);
    ASSERT_EQ(good.frames.size(), 1u);
    EXPECT_EQ(good.frames[0].hash, 0xffu);
    EXPECT_TRUE(good.frames[0].pointer.held);
    fs::remove(file);
    try {
        // A folder has no line or column to name, so here the whole message is compared.
        app::SessionRecording::Load(file.parent_path());
        ADD_FAILURE() << "a folder read as a recording";
    } catch (const app::SessionRecordingError& e) {
        EXPECT_EQ(std::string(e.what()), file.parent_path().string() + ": recording: not a regular file");
    }
}

}  // namespace
