/*
 * Writes a played session out as text and plays one back with a check. The recorder hooks the end
 * of each frame and writes that frame's pointer and state hash. On replay, ReadFrame hands the
 * stored pointer out again, and Check compares the hash it is given with the stored one. Frames
 * count from 1, so frame n lies at index n - 1.
 */
#include "app/SessionRecording.h"

#include <cinttypes>
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/StateHash.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/log/Log.h"

namespace app {
namespace {

std::string FrameLine(const SessionFrame& f) {
    // Nine significant digits bring a float back bit for bit.
    char line[160];
    std::snprintf(line, sizeof line, "%" PRIu64 " %d%d%d %.9g %.9g %016" PRIx64 "\n", f.frame,
                  f.pointer.held ? 1 : 0, f.pointer.pressed ? 1 : 0, f.pointer.released ? 1 : 0,
                  static_cast<double>(f.pointer.position.x), static_cast<double>(f.pointer.position.y),
                  f.hash);
    return line;
}

}  // namespace

SessionRecorder::SessionRecorder(platform::World& world, const std::filesystem::path& file, int level)
    : world_(world), out_(file, std::ios::binary | std::ios::trunc) {
    if (!out_)
        throw SessionRecordingError(file.string() + ": cannot create the recording");
    out_ << SessionRecording::kHeader << " screen " << platform::Screen::width() << ' '
         << platform::Screen::height() << " level " << level << '\n';
    // Puts the header on disk before the first frame ends.
    out_.flush();
    hook_ = world_.AddHook(platform::FramePhase::EndFrame, [this] {
        SessionFrame f;
        f.frame = world_.clock().frameCount;
        f.pointer = platform::Input::pointer();
        f.hash = GameStateHash(world_);
        out_ << FrameLine(f);
        out_.flush();  // a crash loses nothing already played
    });
}

SessionRecorder::~SessionRecorder() {
    // The hook captures this recorder, so it must not outlive it.
    world_.RemoveHook(hook_);
}

platform::PointerState SessionReplay::ReadFrame(const platform::FrameClock& clock,
                                                const platform::PointerState&) {
    const std::uint64_t frame = clock.frameCount;
    // Outside the recording the pointer is idle: not held, pressed or released.
    if (frame == 0 || frame > recording_.frames.size())
        return {};
    return recording_.frames[frame - 1].pointer;
}

void SessionReplay::Check(std::uint64_t frame, std::uint64_t hash) {
    // Keeps the first divergence only.
    if (divergedAt || frame == 0 || frame > recording_.frames.size())
        return;
    if (recording_.frames[frame - 1].hash != hash) {
        divergedAt = frame;
        expected = recording_.frames[frame - 1].hash;
        actual = hash;
    }
}

}  // namespace app
