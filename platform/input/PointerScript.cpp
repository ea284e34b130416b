/*
 * Turns a text script of timed pointer actions into a checked list and plays it back frame by
 * frame. Parse cuts the text into lines and tokens, refuses bad ones with their place in the text,
 * and keeps the actions in time order with presses and releases alternating. ScriptedPointer
 * relies on that order: ReadFrame moves a single index forward through the list and applies the
 * due actions on top of the previous frame's steady state. World points are projected only during
 * playback, so each action carries its line and column for errors raised that late.
 */
#include "platform/input/PointerScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/files/ContentFile.h"
#include "platform/math/NumberText.h"

namespace platform {
namespace {

// Times are compared with this tolerance so that "0.70" is met by a frame clock that sums 0.7f
// steps and lands a hair below it; frames are far longer than this.
constexpr double kTimeTolerance = 1e-6;

// The tokens are views into the line rather than copies, because the column in an error is worked
// out from a token's address. Carriage returns count as blanks, so lines ending in CR LF split the
// same way.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        // Trailing blanks bring the scan here with nothing collected; the test keeps an empty
        // token out of the list.
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// Holds views only, so the label and the line's text must outlive it. A token handed to it has to
// point into that same text, or the column is meaningless.
class LineParser {
public:
    LineParser(std::string_view label, int line, std::string_view text)
        : label_(label), line_(line), text_(text) {}

    // The column (from 1, in bytes) where `token`, a view into this line, starts.
    int Column(std::string_view token) const { return static_cast<int>(token.data() - text_.data()) + 1; }

    // "file:line:column: problem", the column of the token at fault.
    [[noreturn]] void Fail(std::string_view at, const std::string& problem) const {
        throw PointerScriptError(std::string(label_) + ":" + std::to_string(line_) + ":" +
                                 std::to_string(Column(at)) + ": " + problem);
    }

    double Number(std::string_view token, std::string_view what) const {
        const std::optional<double> value = ParseDouble(token);
        // NaN has to be refused here: comparisons with it are false, so it would pass both the
        // negative check and the order check on times.
        if (!value || !std::isfinite(*value))
            Fail(token, std::string(what) + ": expected a number, got '" + std::string(token) + "'");
        return *value;
    }

private:
    std::string_view label_;
    int line_;
    std::string_view text_;
};

}  // namespace

PointerScript PointerScript::Load(const std::filesystem::path& file) {
    std::string text;
    try {
        text = ReadContentFile(file);
    } catch (const ContentFileError& e) {
        throw PointerScriptError(file.string() + ": pointer script: " + e.what());
    }
    return Parse(text, file.string());
}

PointerScript PointerScript::Parse(std::string_view text, std::string_view fileLabel) {
    PointerScript script;
    script.source_ = std::string(fileLabel);
    bool down = false;
    bool anyTimed = false;
    int lineNumber = 0;
    std::size_t pos = 0;
    // With <= a text ending in a line break yields one more, empty line, which has no tokens and
    // is skipped.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // Only the tail is cut, so the line still starts where it did and columns match the
        // source.
        if (auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string_view> tokens = Tokens(line);
        if (tokens.empty())
            continue;

        const LineParser parse(fileLabel, lineNumber, line);
        PointerAction action;
        action.line = lineNumber;
        // Playback errors point at the verb. The time stands in when there is no verb, and such a
        // line is refused further down.
        action.column = parse.Column(tokens.size() > 1 ? tokens[1] : tokens[0]);

        // Time: seconds ("0.50") or a frame number ("30f").
        std::string_view time = tokens[0];
        const bool inFrames = !time.empty() && time.back() == 'f';
        const Timing timing = inFrames ? Timing::Frames : Timing::Seconds;
        if (anyTimed && timing != script.timing_)
            parse.Fail(time, "time '" + std::string(time) +
                                 "': a script is timed either in seconds or in frames (\"30f\"), not both");
        if (inFrames) {
            std::uint64_t frame = 0;
            const std::string_view digits = time.substr(0, time.size() - 1);
            auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
            // The pointer test refuses digits followed by something else: "12x3f" stops at the x.
            // A bare "f" leaves no digits, and a number too large for 64 bits sets ec.
            if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty() || frame == 0)
                parse.Fail(time, "time '" + std::string(time) +
                                     "': expected a frame number from 1 up, like \"30f\"");
            // Equal times are accepted, so several actions can share a frame and play in the order
            // written.
            if (!script.actions_.empty() && frame < script.actions_.back().frame)
                parse.Fail(time, "time '" + std::string(time) + "' is before the previous action's");
            action.frame = frame;
        } else {
            const double seconds = parse.Number(time, "time");
            if (seconds < 0)
                parse.Fail(time, "time '" + std::string(time) + "' is negative");
            if (!script.actions_.empty() && seconds < script.actions_.back().seconds)
                parse.Fail(time, "time '" + std::string(time) + "' is before the previous action's");
            action.seconds = seconds;
        }
        script.timing_ = timing;
        anyTimed = true;

        // The error points just past the time: for a line holding only "0.50" that is column 5.
        if (tokens.size() < 2)
            parse.Fail(line.substr(std::min(
                           line.size(), static_cast<std::size_t>(time.data() + time.size() - line.data()))),
                       "missing action after the time (press, move, release, press-world, move-world, "
                       "release-world)");
        const std::string_view verb = tokens[1];
        std::string_view kindName = verb;
        bool world = false;
        if (constexpr std::string_view suffix = "-world";
            verb.size() > suffix.size() && verb.ends_with(suffix)) {
            kindName = verb.substr(0, verb.size() - suffix.size());
            world = true;
        }
        if (kindName == "press") {
            action.kind = PointerAction::Kind::Press;
        } else if (kindName == "move") {
            action.kind = PointerAction::Kind::Move;
        } else if (kindName == "release") {
            action.kind = PointerAction::Kind::Release;
        } else {
            parse.Fail(verb,
                       "unknown action '" + std::string(verb) +
                           "' (expected press, move, release, press-world, move-world or release-world)");
        }

        const std::size_t coordinates = tokens.size() - 2;
        const std::size_t wanted = world ? 3 : 2;
        const bool optional = action.kind == PointerAction::Kind::Release;
        if (coordinates != wanted && !(optional && coordinates == 0)) {
            // With too many numbers the error points at the first surplus one: "0.5 press 1 2 3"
            // is reported at the 3. With too few it points at the verb.
            parse.Fail(coordinates > wanted ? tokens[2 + wanted] : verb,
                       std::string(verb) + ": expected " + std::to_string(wanted) + " numbers (" +
                           (world ? "x y z of a world point" : "x y in pixels") + ")" +
                           (optional ? " or none" : "") + ", got " + std::to_string(coordinates));
        }
        // A release without numbers skips this and keeps Where::None, which tells playback to
        // leave the pointer where it is.
        if (coordinates > 0) {
            action.where = world ? PointerAction::Where::World : PointerAction::Where::Screen;
            static constexpr const char* kAxis[] = {"x", "y", "z"};
            for (std::size_t i = 0; i < coordinates; ++i)
                action.point[static_cast<int>(i)] =
                    static_cast<float>(parse.Number(tokens[2 + i], std::string(verb) + " " + kAxis[i]));
        }

        // The down flag follows the script's own order, so each press played finds the pointer up
        // and each release finds it down. A script may still end with the pointer held.
        if (action.kind == PointerAction::Kind::Press) {
            if (down)
                parse.Fail(verb, "press while the pointer is already down (release it first)");
            down = true;
        } else if (action.kind == PointerAction::Kind::Release) {
            if (!down)
                parse.Fail(verb, "release while the pointer is up");
            down = false;
        }
        script.actions_.push_back(action);
    }
    return script;
}

ScriptedPointer::ScriptedPointer(PointerScript script, WorldToScreen worldToScreen)
    : script_(std::move(script)), worldToScreen_(std::move(worldToScreen)) {}

// An action is due from its time onward, not only at an exact match. With frames at 0.48 and 0.52,
// one timed 0.50 plays at 0.52.
bool ScriptedPointer::IsDue(const PointerAction& action, const FrameClock& clock) const {
    if (script_.timing() == PointerScript::Timing::Frames)
        return clock.frameCount >= action.frame;
    return clock.time + kTimeTolerance >= action.seconds;
}

Vector2 ScriptedPointer::ScreenPoint(const PointerAction& action) const {
    if (action.where == PointerAction::Where::Screen)
        return {action.point.x, action.point.y};
    const auto fail = [&](const std::string& problem) {
        throw PointerScriptError(script_.source() + ":" + std::to_string(action.line) + ":" +
                                 std::to_string(action.column) + ": " + problem);
    };
    if (!worldToScreen_)
        fail("a world point needs a camera to project through, and this pointer has none");
    const std::optional<Vector2> pixel = worldToScreen_(action.point);
    if (!pixel)
        fail("the world point cannot be projected (no main camera, or the point is behind it)");
    return *pixel;
}

// All actions due by this frame are folded into one snapshot. If a press at 0.50 and a release at
// 0.51 both fall due at 0.52, the frame shows both edges, the button up and the position of the
// last action that gave one. Steady clears the old edges first, so an edge lasts a single frame.
PointerState ScriptedPointer::ReadFrame(const FrameClock& clock, const PointerState& previous) {
    PointerState state = previous.Steady();
    // Stopping at the first action not yet due is enough because Parse keeps times from going
    // backwards.
    while (next_ < script_.actions().size() && IsDue(script_.actions()[next_], clock)) {
        const PointerAction& action = script_.actions()[next_++];
        if (action.where != PointerAction::Where::None)
            state.position = ScreenPoint(action);
        switch (action.kind) {
            case PointerAction::Kind::Press:
                state.pressed = true;
                state.held = true;
                break;
            case PointerAction::Kind::Move:
                break;
            case PointerAction::Kind::Release:
                state.released = true;
                state.held = false;
                break;
        }
    }
    return state;
}

}  // namespace platform
