/*
 * Saves the pointer's state as text and plays it back by frame number. The writer puts down a
 * header, the screen size, and then a line only for a frame whose state does not simply follow
 * from the frame before. Load and Parse turn that text into a list of frames in rising order, and
 * StateAt fills the gaps with the last recorded state, its press and release edges removed. Writer
 * and reader must agree on that gap rule (PointerState::Steady), on the flag letters and on the
 * field order.
 */
#include "platform/input/PointerRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/files/ContentFile.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

// The tokens are views into the line, so its text must outlive them. A '\r' counts as a blank,
// which lets files with Windows line ends parse the same.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

template <class T>
bool ParseNumber(std::string_view token, T& value) {
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The number must fill the whole token: "12x" stops at the x and is refused, as are an empty
    // token and a value too large for the type.
    return ec == std::errc() && end == token.data() + token.size();
}

std::string Flags(const PointerState& s) {
    std::string flags;
    if (s.held)
        flags += 'H';
    if (s.pressed)
        flags += 'P';
    if (s.released)
        flags += 'R';
    return flags.empty() ? "-" : flags;
}

}  // namespace

PointerRecording PointerRecording::Load(const std::filesystem::path& file) {
    std::string text;
    try {
        text = ReadContentFile(file);
    } catch (const ContentFileError& e) {
        throw PointerRecordingError(file.string() + ": pointer recording " + e.what());
    }
    return Parse(text, file.string());
}

PointerRecording PointerRecording::Parse(std::string_view text, std::string_view fileLabel) {
    PointerRecording recording;
    int lineNumber = 0;
    bool sawScreen = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        const bool cutShort = end == std::string_view::npos;
        if (cutShort)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        const std::string where = std::string(fileLabel) + ":" + std::to_string(lineNumber) + ": ";
        // A line without its newline may still look valid: "12 H 100 250" cut to "12 H 100 2"
        // would put the pointer elsewhere. It is therefore dropped unparsed. The first two lines
        // are parsed even without a newline.
        if (cutShort && lineNumber > 2) {
            Log::Warning(where + "last line of the pointer recording is cut short; dropped");
            break;
        }
        const std::vector<std::string_view> tokens = Split(line);
        if (lineNumber == 1) {
            if (Split(kHeader) != tokens)
                throw PointerRecordingError(where + "expected the header \"" + std::string(kHeader) + "\"");
            continue;
        }
        if (lineNumber == 2) {
            if (tokens.size() != 3 || tokens[0] != "screen" ||
                !ParseNumber(tokens[1], recording.screenWidth) ||
                !ParseNumber(tokens[2], recording.screenHeight) || recording.screenWidth < 1 ||
                recording.screenHeight < 1)
                throw PointerRecordingError(where + "expected \"screen <width> <height>\" in whole pixels");
            sawScreen = true;
            continue;
        }
        if (tokens.empty())
            continue;
        RecordedFrame frame;
        if (tokens.size() != 4)
            throw PointerRecordingError(where + "expected \"<frame> <flags> <x> <y>\"");
        if (!ParseNumber(tokens[0], frame.frame) || frame.frame == 0)
            throw PointerRecordingError(where + "frame: expected a frame number from 1 up");
        // StateAt searches the list by halves, which needs frame numbers that strictly rise.
        if (!recording.frames.empty() && frame.frame <= recording.frames.back().frame)
            throw PointerRecordingError(where + "frame " + std::to_string(frame.frame) +
                                        " does not come after the previous one");
        const std::string_view flags = tokens[1];
        if (flags != "-") {
            for (char c : flags) {
                // Any other letter lands on the released bit here, but the check below throws
                // before that bit is set.
                bool& bit = c == 'H'   ? frame.state.held
                            : c == 'P' ? frame.state.pressed
                                       : frame.state.released;
                if ((c != 'H' && c != 'P' && c != 'R') || bit)
                    throw PointerRecordingError(where +
                                                "flags: expected '-' or H, P, R each at most once, got '" +
                                                std::string(flags) + "'");
                bit = true;
            }
        }
        // from_chars also accepts "inf" and "nan", so a parsed number still has to be tested for
        // being finite.
        if (!ParseNumber(tokens[2], frame.state.position.x) ||
            !ParseNumber(tokens[3], frame.state.position.y) || !std::isfinite(frame.state.position.x) ||
            !std::isfinite(frame.state.position.y))
            throw PointerRecordingError(where + "position: expected two numbers (pixels)");
        recording.frames.push_back(frame);
    }
    if (!sawScreen)
        throw PointerRecordingError(std::string(fileLabel) + ":" + std::to_string(std::max(lineNumber, 1)) +
                                    ": the recording ends before its header and screen lines");
    return recording;
}

PointerState PointerRecording::StateAt(std::uint64_t frame) const {
    // Finds the first entry past the frame; the one before it is in force. With entries at 3 and
    // 7, frame 5 gives entry 3 without its edges, frame 7 gives entry 7 as written, and frame 2
    // gives a pointer that is up.
    auto after = std::upper_bound(frames.begin(), frames.end(), frame,
                                  [](std::uint64_t f, const RecordedFrame& r) { return f < r.frame; });
    if (after == frames.begin())
        return {};
    const RecordedFrame& last = *(after - 1);
    return last.frame == frame ? last.state : last.state.Steady();
}

PointerRecordingWriter::PointerRecordingWriter(const std::filesystem::path& file, int screenWidth,
                                               int screenHeight)
    : path_(file), out_(file, std::ios::binary | std::ios::trunc) {
    if (!out_)
        throw PointerRecordingError(file.string() + ": cannot create the pointer recording");
    out_ << PointerRecording::kHeader << '\n' << "screen " << screenWidth << ' ' << screenHeight << '\n';
    out_.flush();
    if (!out_)
        throw PointerRecordingError(file.string() + ": cannot write the pointer recording");
}

void PointerRecordingWriter::Write(std::uint64_t frame, const PointerState& state) {
    // Keeps the file in the strictly rising order that Parse insists on.
    if (frame <= lastFrame_)
        throw PointerRecordingError(path_.string() + ": frame " + std::to_string(frame) +
                                    " written after frame " + std::to_string(lastFrame_));
    // Compared before last_ is replaced. A press at frame 10 writes "10 HP x y", holding still at
    // 11 writes nothing, and the release at 12 writes "12 R x y".
    const bool steady = state == last_.Steady();
    last_ = state;
    lastFrame_ = frame;
    if (steady)
        return;
    // Nine significant digits give back the same float when read.
    char line[96];
    // The longest line has 20 digits of frame, 3 flags, two numbers of 15 characters, 3 spaces and
    // a newline: 57 characters, well within the buffer.
    std::snprintf(line, sizeof line, "%llu %s %.9g %.9g\n", static_cast<unsigned long long>(frame),
                  Flags(state).c_str(), static_cast<double>(state.position.x),
                  static_cast<double>(state.position.y));
    out_ << line;
    // Flushed line by line, so a game that ends abruptly keeps the frames written so far.
    out_.flush();
    if (!out_)
        throw PointerRecordingError(path_.string() + ": cannot write the pointer recording");
}

PointerState RecordedPointer::ReadFrame(const FrameClock& clock, const PointerState&) {
    // The previous state is not needed: the answer depends on the frame count alone.
    return recording_.StateAt(clock.frameCount);
}

}  // namespace platform
