// Feeds arbitrary text to the readers of the game's input files: a pointer script (then played
// for a few frames, its world points projected or not) when the first byte is 'P', a recorded
// session otherwise. Bad data must only ever end in the reader's own error, naming its place.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/SessionRecording.h"
#include "platform/input/PointerScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] == 'P') {
        try {
            platform::PointerScript script = platform::PointerScript::Parse(text, "fuzz.pointer");
            // Points in front of the camera land on the screen, the others cannot be projected.
            platform::ScriptedPointer pointer(std::move(script), [](const platform::Vector3& p) {
                return p.z < 0 ? std::optional<platform::Vector2>(platform::Vector2(p.x, p.y)) : std::nullopt;
            });
            platform::FrameClock clock;
            platform::PointerState state;
            for (int frame = 1; frame <= 240 && !pointer.Finished(); ++frame) {
                clock.frameCount = static_cast<std::uint64_t>(frame);
                clock.time = frame / 60.0;
                state = pointer.ReadFrame(clock, state);
            }
        } catch (const platform::PointerScriptError&) {
        }
    } else {
        try {
            (void)app::SessionRecording::Parse(text, "fuzz.session");
        } catch (const app::SessionRecordingError&) {
        }
    }
    return 0;
}
