#pragma once
// A recorded session: the level it started on, the screen it was played at, and for every frame
// the pointer and the fingerprint of the game state after that frame. Replaying feeds the same
// pointer to the same level and checks each frame's fingerprint, so a divergence is caught at
// the frame it happens. The format is in docs/record-replay.md.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/PointerProvider.h"

namespace platform {
class World;
}

namespace app {

class SessionRecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SessionFrame {
    std::uint64_t frame = 0;
    platform::PointerState pointer;
    std::uint64_t hash = 0;
};

struct SessionRecording {
    static constexpr const char* kHeader = "skyhand-session 1";

    int level = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::vector<SessionFrame> frames;  // frame 1, 2, 3, ... in order

    // Errors name the file, line and column; a last line cut short by a crash is dropped.
    static SessionRecording Load(const std::filesystem::path& file);
    // The same from text; `label` names the source in errors.
    static SessionRecording Parse(std::string_view text, const std::string& label);
};

// Writes a frame line at the end of every frame of `world`, from the pointer the frame read.
class SessionRecorder {
public:
    SessionRecorder(platform::World& world, const std::filesystem::path& file, int level);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

private:
    platform::World& world_;
    std::ofstream out_;
    unsigned long long hook_ = 0;
};

// Plays a recording's pointer back and compares every frame's fingerprint.
class SessionReplay final : public platform::IPointerProvider {
public:
    explicit SessionReplay(const SessionRecording& recording) : recording_(recording) {}

    platform::PointerState ReadFrame(const platform::FrameClock& clock,
                                     const platform::PointerState& previous) override;
    // Checks the state after `frame` against the recording; remembers the first divergence.
    void Check(std::uint64_t frame, std::uint64_t hash);
    bool Finished(std::uint64_t frame) const { return frame >= recording_.frames.size(); }
    std::optional<std::uint64_t> divergedAt;
    std::uint64_t expected = 0, actual = 0;

private:
    const SessionRecording& recording_;
};

}  // namespace app
