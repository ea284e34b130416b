#pragma once
// A pointer script: timed press, move and release actions that drive the pointer in headless
// runs (tests, end-to-end levels, the balancing tools). The format is in docs/pointer-script.md:
//
//     # pick the hero up and drop it further back
//     0.50 press 540 900
//     0.80 move-world 0 0 -12
//     1.20 release
//
// Positions are screen pixels (origin bottom-left, y up) or, with the "-world" verbs, world
// points projected through the main camera when the action is played.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/PointerProvider.h"

namespace platform {

// A script that cannot be read or played; the message starts with "file:line:column: ".
class PointerScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PointerAction {
    enum class Kind { Press, Move, Release };
    enum class Where { None, Screen, World };  // None: a release that keeps the last position

    Kind kind = Kind::Press;
    Where where = Where::None;
    Vector3 point{0};  // x, y in pixels for Screen; a world point for World

    // When it happens: at the first frame whose clock reaches `seconds`, or, for a script timed
    // in frames, at frame number `frame` (the first frame is 1).
    double seconds = 0;
    std::uint64_t frame = 0;
    int line = 0;    // in the script's file, for errors
    int column = 0;  // of the action's name on that line
};

class PointerScript {
public:
    enum class Timing { Seconds, Frames };

    static PointerScript Load(const std::filesystem::path& file);
    // `fileLabel` names the source in errors.
    static PointerScript Parse(std::string_view text, std::string_view fileLabel);

    const std::vector<PointerAction>& actions() const { return actions_; }
    Timing timing() const { return timing_; }
    const std::string& source() const { return source_; }

private:
    std::vector<PointerAction> actions_;
    Timing timing_ = Timing::Seconds;
    std::string source_;
};

// Plays a script. World points are projected through `worldToScreen` (the camera module's
// Camera::MainWorldToScreen gives the main camera's); an action with a world point that cannot be
// projected, or with no projection given, throws PointerScriptError naming its line.
class ScriptedPointer final : public IPointerProvider {
public:
    using WorldToScreen = std::function<std::optional<Vector2>(const Vector3&)>;

    explicit ScriptedPointer(PointerScript script, WorldToScreen worldToScreen = {});

    PointerState ReadFrame(const FrameClock& clock, const PointerState& previous) override;

    // Every action has been played.
    bool Finished() const { return next_ >= script_.actions().size(); }

private:
    bool IsDue(const PointerAction& action, const FrameClock& clock) const;
    Vector2 ScreenPoint(const PointerAction& action) const;

    PointerScript script_;
    WorldToScreen worldToScreen_;
    std::size_t next_ = 0;
};

}  // namespace platform
