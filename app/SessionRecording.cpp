#include "app/SessionRecording.h"

#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "app/StateHash.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/log/Log.h"

namespace app {
namespace {

std::string FrameLine(const SessionFrame& f) {
    char line[160];
    std::snprintf(line, sizeof line, "%" PRIu64 " %d%d%d %.9g %.9g %016" PRIx64 "\n", f.frame,
                  f.pointer.held ? 1 : 0, f.pointer.pressed ? 1 : 0, f.pointer.released ? 1 : 0,
                  static_cast<double>(f.pointer.position.x), static_cast<double>(f.pointer.position.y),
                  f.hash);
    return line;
}

}  // namespace

SessionRecording SessionRecording::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw SessionRecordingError(file.string() + ": cannot open the recording");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    SessionRecording recording;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& problem) {
        return SessionRecordingError(file.string() + ":" + std::to_string(number) + ": " + problem);
    };
    std::size_t consumed = 0;
    while (std::getline(lines, line)) {
        ++number;
        consumed += line.size() + 1;
        if (consumed > text.size()) {  // no line end: the game stopped while writing it
            platform::Log::Warning(file.string() + ":" + std::to_string(number) +
                                   ": last frame cut short, dropped");
            break;
        }
        std::istringstream fields(line);
        if (number == 1) {
            std::string magic, version, screenWord, levelWord;
            fields >> magic >> version >> screenWord >> recording.screenWidth >> recording.screenHeight >>
                levelWord >> recording.level;
            if (magic + " " + version != kHeader || screenWord != "screen" || levelWord != "level" ||
                !fields) {
                throw fail(std::string("expected the header '") + kHeader + " screen W H level N'");
            }
            continue;
        }
        SessionFrame f;
        std::string buttons, hash;
        fields >> f.frame >> buttons >> f.pointer.position.x >> f.pointer.position.y >> hash;
        if (!fields || buttons.size() != 3 || buttons.find_first_not_of("01") != std::string::npos ||
            hash.size() != 16) {
            throw fail("expected 'frame held-pressed-released x y hash'");
        }
        if (f.frame != recording.frames.size() + 1)
            throw fail("frames must follow one another from 1");
        f.pointer.held = buttons[0] == '1';
        f.pointer.pressed = buttons[1] == '1';
        f.pointer.released = buttons[2] == '1';
        f.hash = std::stoull(hash, nullptr, 16);
        recording.frames.push_back(f);
    }
    return recording;
}

SessionRecorder::SessionRecorder(platform::World& world, const std::filesystem::path& file, int level)
    : world_(world), out_(file, std::ios::binary | std::ios::trunc) {
    if (!out_)
        throw SessionRecordingError(file.string() + ": cannot create the recording");
    out_ << SessionRecording::kHeader << " screen " << platform::Screen::width() << ' '
         << platform::Screen::height() << " level " << level << '\n';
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
    world_.RemoveHook(hook_);
}

platform::PointerState SessionReplay::ReadFrame(const platform::FrameClock& clock,
                                                const platform::PointerState&) {
    const std::uint64_t frame = clock.frameCount;
    if (frame == 0 || frame > recording_.frames.size())
        return {};
    return recording_.frames[frame - 1].pointer;
}

void SessionReplay::Check(std::uint64_t frame, std::uint64_t hash) {
    if (divergedAt || frame == 0 || frame > recording_.frames.size())
        return;
    if (recording_.frames[frame - 1].hash != hash) {
        divergedAt = frame;
        expected = recording_.frames[frame - 1].hash;
        actual = hash;
    }
}

}  // namespace app
