#pragma once
// Recorded pointer input: the snapshot of each frame, written while a game is played and read
// back to replay it. Only frames that differ from a steady continuation of the one before are
// stored (a press, a release, a move), so a long calm stretch costs nothing. The format is in
// docs/pointer-script.md.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/PointerProvider.h"

namespace platform {

// A recording that cannot be read or written; read errors start with "file:line: ".
class PointerRecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RecordedFrame {
    std::uint64_t frame = 0;
    PointerState state;
};

class PointerRecording {
public:
    static constexpr std::string_view kHeader = "skyhand-pointer-recording 1";

    // A last line cut short (no line end: the game stopped while writing it) is dropped with a
    // warning, so the recording of a crashed run still replays up to its last whole frame.
    static PointerRecording Load(const std::filesystem::path& file);
    static PointerRecording Parse(std::string_view text, std::string_view fileLabel);

    int screenWidth = 1080;
    int screenHeight = 1920;
    std::vector<RecordedFrame> frames;  // strictly increasing frame numbers

    // The pointer at `frame`: the stored state when that frame was stored, otherwise the steady
    // continuation of the last stored frame before it (the pointer up at 0,0 before the first).
    PointerState StateAt(std::uint64_t frame) const;
};

// Appends frames to a recording file. Each stored frame is flushed as it is written, so a crash
// loses nothing the game had already read.
class PointerRecordingWriter {
public:
    // Throws PointerRecordingError naming the file when it cannot be created.
    PointerRecordingWriter(const std::filesystem::path& file, int screenWidth, int screenHeight);

    // Frames must come in increasing order; a frame equal to the steady continuation of the last
    // one written is skipped.
    void Write(std::uint64_t frame, const PointerState& state);

private:
    std::filesystem::path path_;
    std::ofstream out_;
    PointerState last_;
    std::uint64_t lastFrame_ = 0;
};

// Replays a recording frame by frame, by the clock's frame number.
class RecordedPointer final : public IPointerProvider {
public:
    explicit RecordedPointer(PointerRecording recording) : recording_(std::move(recording)) {}

    PointerState ReadFrame(const FrameClock& clock, const PointerState& previous) override;
    const PointerRecording& recording() const { return recording_; }

private:
    PointerRecording recording_;
};

}  // namespace platform
