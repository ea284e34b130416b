// Reading a recorded session (docs/record-replay.md): kept apart from the recorder and the replay
// so that the fuzz target can read recordings without the whole game.

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/SessionRecording.h"
#include "platform/files/ContentFile.h"
#include "platform/log/Log.h"
#include "platform/math/NumberText.h"

namespace app {

namespace {

// The text is a view into the line being parsed, so a token must not outlive the text given to
// Parse.
struct Token {
    std::string_view text;
    int column = 0;  // from 1
};

// Splits at spaces, tabs and carriage returns, so files with Windows line ends parse too. "1 000
// 5" gives tokens at columns 1, 3 and 7.
std::vector<Token> Tokens(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        // Blanks at the end of a line leave i equal to start; no empty token is made of them.
        if (i > start)
            tokens.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
    }
    return tokens;
}

// Succeeds only when the whole text is one number. Integers that overflow T fail as well, and the
// base matters to integers alone.
template <class T>
bool Read(std::string_view text, T& value, int base = 10) {
    if constexpr (std::is_floating_point_v<T>) {
        std::optional<T> read;
        if constexpr (std::is_same_v<T, float>)
            read = platform::ParseFloat(text);
        else
            read = platform::ParseDouble(text);
        value = read.value_or(value);
        return read.has_value();
    } else {
        const auto r = std::from_chars(text.data(), text.data() + text.size(), value, base);
        // from_chars stops at the first character it cannot use, so "12x" reads as 12 with the
        // pointer short of the end, and is refused.
        return r.ec == std::errc() && r.ptr == text.data() + text.size();
    }
}

}  // namespace

SessionRecording SessionRecording::Load(const std::filesystem::path& file) {
    std::string text;
    try {
        text = platform::ReadContentFile(file);
    } catch (const platform::ContentFileError& e) {
        // Rethrown as the recording's own error type, so a caller of Load meets an unreadable file
        // and a malformed one in the same way.
        throw SessionRecordingError(file.string() + ": recording: " + e.what());
    }
    return Parse(text, file.string());
}

SessionRecording SessionRecording::Parse(std::string_view text, const std::string& label) {
    SessionRecording recording;
    // The current line, counted from 1; fail captures it by reference and so reports the line
    // reached when it is called.
    int number = 0;
    // "file:line:column: problem"
    auto fail = [&](int column, const std::string& problem) {
        return SessionRecordingError(label + ":" + std::to_string(number) + ":" + std::to_string(column) +
                                     ": " + problem);
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        ++number;
        // The line is dropped before any parsing, even if all its fields are there.
        if (end == std::string_view::npos) {  // no line end: the game stopped while writing it
            platform::Log::Warning(label + ":" + std::to_string(number) + ": last frame cut short, dropped");
            break;
        }
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        const std::vector<Token> t = Tokens(line);
        // One past the last character: where an error points when words are missing.
        const int endColumn = static_cast<int>(line.size()) + 1;
        if (number == 1) {
            const std::string expected =
                std::string("expected the header '") + kHeader + " screen W H level N'";
            // A null entry marks a place where a number stands, checked after the loop. Passing
            // the loop proves there are at least seven tokens, so t[3], t[4] and t[6] exist below.
            const char* words[] = {"skyhand-session", "1", "screen", nullptr, nullptr, "level", nullptr};
            for (std::size_t k = 0; k < 7; ++k) {
                if (k >= t.size())
                    throw fail(endColumn, expected);
                if (words[k] != nullptr && t[k].text != words[k])
                    throw fail(t[k].column, expected);
            }
            if (t.size() > 7)
                throw fail(t[7].column, expected);
            if (!Read(t[3].text, recording.screenWidth) || recording.screenWidth < 1)
                throw fail(t[3].column, "screen width: expected a whole number of pixels from 1 up");
            if (!Read(t[4].text, recording.screenHeight) || recording.screenHeight < 1)
                throw fail(t[4].column, "screen height: expected a whole number of pixels from 1 up");
            if (!Read(t[6].text, recording.level) || recording.level < 1)
                throw fail(t[6].column, "level: expected a level number from 1 up");
            continue;
        }
        const std::string expected = "expected 'frame held-pressed-released x y hash'";
        // A blank line has no tokens and fails here too, even at the end of the file.
        if (t.size() != 5)
            throw fail(t.size() > 5 ? t[5].column : endColumn, expected);
        SessionFrame f;
        if (!Read(t[0].text, f.frame))
            throw fail(t[0].column, "frame: expected a frame number");
        // Frame n is stored at index n - 1: after two frames only 3 is accepted, so gaps and
        // repeats both fail. SessionReplay::Finished relies on this when it compares a frame
        // number with the size.
        if (f.frame != recording.frames.size() + 1)
            throw fail(t[0].column, "frames must follow one another from 1");
        const std::string_view buttons = t[1].text;
        // One digit per flag: "101" is held and released but not pressed.
        if (buttons.size() != 3 || buttons.find_first_not_of("01") != std::string_view::npos)
            throw fail(t[1].column, "buttons: expected three of 0 and 1 (held, pressed, released)");
        if (!Read(t[2].text, f.pointer.position.x) || !std::isfinite(f.pointer.position.x))
            throw fail(t[2].column, "x: expected a number");
        if (!Read(t[3].text, f.pointer.position.y) || !std::isfinite(f.pointer.position.y))
            throw fail(t[3].column, "y: expected a number");
        // Sixteen hexadecimal digits fill exactly 64 bits, so the value cannot overflow; a shorter
        // hash needs its leading zeros.
        if (t[4].text.size() != 16 || !Read(t[4].text, f.hash, 16))
            throw fail(t[4].column, "state hash: expected 16 hexadecimal digits");
        f.pointer.held = buttons[0] == '1';
        f.pointer.pressed = buttons[1] == '1';
        f.pointer.released = buttons[2] == '1';
        recording.frames.push_back(f);
    }
    // Only empty text leaves the count at 0, since the loop then never runs.
    if (number == 0)
        throw SessionRecordingError(label + ":1:1: " + std::string("expected the header '") + kHeader +
                                    " screen W H level N'");
    return recording;
}

}  // namespace app
