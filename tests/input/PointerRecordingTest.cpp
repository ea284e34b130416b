/*
 * Drives a World with a scripted pointer while PointerInput records it, then gives the saved file
 * to a second World and compares the two runs frame by frame. The other tests work on the parts of
 * that path alone: the parser gets recordings written out as text, and the writer gets a bad path
 * and a repeated frame number. Reading tolerates one kind of damage, an unfinished last line,
 * which costs a warning; the other bad texts tried here end in a PointerRecordingError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerRecording.h"
#include "platform/input/PointerScript.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

// Call this only from a running test, because current_test_info() is null outside one. The test's
// name in the directory keeps two tests from sharing a file.
std::filesystem::path TempFile(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("skyhand-input-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                      "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir / name;
}

TEST(PointerRecordingTest, RecordedGameReplaysFrameByFrame) {
    const auto file = TempFile("game.pointer-recording");
    std::vector<PointerState> played;
    {
        // The block ends this World before the file is loaded, so nothing it owns still holds the
        // recording open.
        World world;
        world.Service<PointerInput>().SetProvider(std::make_unique<ScriptedPointer>(PointerScript::Parse(
            "0.05 press 100.25 200.5\n0.1 move 101.125 180\n0.3 release\n0.3 press 7 8\n0.4 release\n",
            "s")));
        world.Service<PointerInput>().StartRecording(file);
        // The steps have to reach past the release at 0.4 s: without it the file would hold three
        // frames, not four.
        for (int i = 0; i < 40; ++i) {
            world.Step();
            played.push_back(Input::pointer());
        }
    }
    World replay;
    replay.Service<PointerInput>().SetProvider(
        std::make_unique<RecordedPointer>(PointerRecording::Load(file)));
    for (std::size_t i = 0; i < played.size(); ++i) {
        replay.Step();
        ASSERT_EQ(Input::pointer(), played[i]) << "frame " << i + 1;
    }
    // Only the frames where something happened are stored: the press, the move, the release and
    // second press of one frame, the last release.
    const PointerRecording recording = PointerRecording::Load(file);
    EXPECT_EQ(recording.screenWidth, 1080);
    EXPECT_EQ(recording.frames.size(), 4u);
}

TEST(PointerRecordingTest, CutShortLastLineIsDroppedAndBadLinesAreNamed) {
    CaptureLogSink log;
    ScopedLogSink scoped(log);
    // The text ends without a line break, which marks "9 R 1" as unfinished. The same kind of
    // short line with its line break, "3 H 1" in the cases below, is refused instead.
    const PointerRecording cut =
        PointerRecording::Parse("skyhand-pointer-recording 1\nscreen 540 960\n3 HP 10 20\n9 R 1", "rec");
    ASSERT_EQ(cut.frames.size(), 1u);
    EXPECT_TRUE(log.Contains("rec:4: last line of the pointer recording is cut short; dropped"));
    // Frames between stored ones carry the held flag and the position forward but not the press
    // edge: frame 3 is held and pressed, frame 50 only held. Before the first stored frame the
    // pointer is in its default state.
    EXPECT_EQ(cut.StateAt(2), PointerState{});
    EXPECT_EQ(cut.StateAt(3), (PointerState{true, true, false, {10, 20}}));
    EXPECT_EQ(cut.StateAt(50), (PointerState{true, false, false, {10, 20}}));

    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"pointer 1\n", "rec:1: expected the header"},
        {"skyhand-pointer-recording 1\nscreen 0 960\n", "rec:2: expected \"screen <width> <height>\""},
        {"skyhand-pointer-recording 1\nscreen 540 960\n3 HX 1 2\n", "rec:3: flags:"},
        {"skyhand-pointer-recording 1\nscreen 540 960\n3 HH 1 2\n", "rec:3: flags:"},
        {"skyhand-pointer-recording 1\nscreen 540 960\n3 H 1 2\n3 - 1 2\n",
         "rec:4: frame 3 does not come after"},
        {"skyhand-pointer-recording 1\nscreen 540 960\n3 H 1\n",
         "rec:3: expected \"<frame> <flags> <x> <y>\""},
        {"skyhand-pointer-recording 1\nscreen 540 960\n3 H 1 inf\n", "rec:3: position:"},
        {"skyhand-pointer-recording 1\n", "rec:1: the recording ends before"},
    };
    for (const Case& c : cases) {
        try {
            PointerRecording::Parse(c.text, "rec");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const PointerRecordingError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
}

TEST(PointerRecordingTest, WriterRefusesAnUnwritablePathAndFramesOutOfOrder) {
    EXPECT_THROW(PointerRecordingWriter("/no/such/dir/x.rec", 1080, 1920), PointerRecordingError);
    PointerRecordingWriter writer(TempFile("order.rec"), 1080, 1920);
    // Frame numbers have to rise strictly, so a second 5 is already out of order.
    writer.Write(5, {});
    EXPECT_THROW(writer.Write(5, {}), PointerRecordingError);
}

}  // namespace
}  // namespace platform
