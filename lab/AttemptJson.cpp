/*
 * Turns attempt results into single lines of JSON and back. Writing rounds times and positions, so
 * a result read back holds the rounded values. Reading passes each field through LineReader, which
 * throws a runtime_error naming the place and the field at the first value it refuses.
 * ReadAttempts does this for a whole file, and one refused line fails the file. A field added to
 * the writer needs its counterpart in the reader.
 */
#include "lab/AttemptJson.h"

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "platform/files/ContentFile.h"

namespace lab {
namespace {

using Json = nlohmann::ordered_json;

// With unit 0.01, 12.3456 becomes 1235 / 100 = 12.35. Infinity and NaN become 0, because JSON has
// no number for them and the reader would refuse the null written in their place.
double Rounded(double value, double unit) {
    // Dividing by the count per unit gives the double nearest the decimal, which prints short.
    const double perUnit = std::round(1 / unit);
    return std::isfinite(value) ? std::round(value * perUnit) / perUnit : 0.0;
}

// Each point becomes a two-element array [x, z]; the vector's y holds the world's z.
Json Points(const std::vector<platform::Vector2>& points) {
    Json list = Json::array();
    for (const platform::Vector2& p : points)
        list.push_back({Rounded(p.x, 0.01), Rounded(p.y, 0.01)});
    return list;
}

// A line of attempts.jsonl may come from another machine (a shard): every value is checked for
// its kind and range before it is used, so a bad line is refused naming its place and field
// instead of being merged as it is (or cast out of range).
class LineReader {
public:
    explicit LineReader(const std::string& where) : where_(where) {}

    // A null `found` means the field is missing. It never returns, which is why callers go on
    // after it as if the value were good.
    [[noreturn]] void Fail(const std::string& field, const std::string& wanted, const Json* found) const {
        throw std::runtime_error(where_ + ": \"" + field + "\": expected " + wanted +
                                 (found ? ", found " + Shown(*found) : std::string(", but it is missing")));
    }

    // `field` is only the label for the message and may differ from `key`: a missing "check" in
    // the third entry is reported under "failed[2]". The returned reference points into `object`,
    // which must stay alive while it is used.
    const Json& At(const Json& object, const char* key, const std::string& field) const {
        if (!object.is_object())
            Fail(field, "an object", &object);
        const auto it = object.find(key);
        if (it == object.end())
            Fail(field, "a value", nullptr);
        return *it;
    }

    // The parser keeps non-negative whole numbers as unsigned, so those are compared as unsigned
    // before the cast: 18446744073709551615 is refused instead of turning into -1. `most` must not
    // be negative, or its own cast would lift the limit.
    long long Whole(const Json& value, const std::string& field, long long least, long long most) const {
        const std::string wanted =
            "a whole number from " + std::to_string(least) + " to " + std::to_string(most);
        if (value.is_number_unsigned()) {
            const std::uint64_t whole = value.get<std::uint64_t>();
            if (whole > static_cast<std::uint64_t>(most) || static_cast<long long>(whole) < least)
                Fail(field, wanted, &value);
            return static_cast<long long>(value.get<std::uint64_t>());
        }
        // Reached by negative numbers and by values that are not whole. 5.0 is refused too, since
        // it is parsed as a floating-point number.
        if (!value.is_number_integer() || value.get<long long>() < least || value.get<long long>() > most)
            Fail(field, wanted, &value);
        return value.get<long long>();
    }

    // Seeds use the full unsigned 64-bit range, which the signed limits of Whole cannot express.
    std::uint64_t Seed(const Json& value, const std::string& field) const {
        if (!value.is_number_unsigned())
            Fail(field, "a whole number of 0 or more", &value);
        return value.get<std::uint64_t>();
    }

    // Accepts whole numbers as well, so a time written as 12 is read as 12.0. Both limits are
    // included.
    double Real(const Json& value, const std::string& field, double least, double most) const {
        if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < least ||
            value.get<double>() > most)
            Fail(field, "a number from " + Json(least).dump() + " to " + Json(most).dump(), &value);
        return value.get<double>();
    }

    // A free text (a check's detail, which may quote an error): any characters.
    std::string AnyText(const Json& value, const std::string& field) const {
        if (!value.is_string())
            Fail(field, "a text", &value);
        return value.get<std::string>();
    }

    // A name: no control characters.
    std::string Text(const Json& value, const std::string& field) const {
        if (!value.is_string())
            Fail(field, "a text", &value);
        const std::string& text = value.get_ref<const std::string&>();
        for (const char c : text) {
            // Without the cast, the bytes of non-ASCII UTF-8 letters would be negative where char
            // is signed, and would count as control characters.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                Fail(field, "a text without control characters", &value);
        }
        return text;
    }

    std::vector<platform::Vector2> Points(const Json& list, const std::string& field) const {
        if (!list.is_array())
            Fail(field, "a list of [x, z] points", &list);
        std::vector<platform::Vector2> points;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = field + "[" + std::to_string(i) + "]";
            if (!list[i].is_array() || list[i].size() != 2)
                Fail(at, "a point [x, z]", &list[i]);
            // The range is checked as a double before narrowing to float. A bad coordinate is
            // reported under its point, such as "landings[3]".
            points.emplace_back(static_cast<float>(Real(list[i][0], at, -kFarthest, kFarthest)),
                                static_cast<float>(Real(list[i][1], at, -kFarthest, kFarthest)));
        }
        return points;
    }

private:
    // Escaping to ASCII keeps the message on one line and lets the cut at 60 never split a
    // multi-byte character. A longer value shows its first 60 characters and "...".
    static std::string Shown(const Json& value) {
        std::string text = value.dump(-1, ' ', true, Json::error_handler_t::replace);
        return text.size() > 60 ? text.substr(0, 60) + "..." : text;
    }

    // Far beyond any level; a point past it is damage, and would not fit a float.
    static constexpr double kFarthest = 1e6;
    // A reference, not a copy: the string given to the constructor must outlive the reader.
    const std::string& where_;
};

// A recording is a plain file name in the shard's "recordings" folder: anything else ("../x",
// an absolute path, a folder of its own) could make a merge read or write outside its folders.
bool PlainRecordingPath(const std::string& path) {
    constexpr std::string_view kFolder = "recordings/";
    if (!path.starts_with(kFolder))
        return false;
    const std::string_view name = std::string_view(path).substr(kFolder.size());
    // "recordings/a.rec" passes, while "recordings/" and "recordings/b/a.rec" do not. The
    // backslash is refused because Windows treats it as a separator too.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

// The ordered JSON type writes the fields in the order they are set here.
std::string ToJsonLine(const AttemptResult& a) {
    Json line;
    line["level"] = a.spec.level;
    line["name"] = a.name;
    line["player"] = a.spec.player;
    line["seed"] = a.spec.seed;
    line["result"] = a.result;
    line["time"] = Rounded(a.time, 0.001);
    line["frames"] = a.frames;
    line["heroes_left"] = a.heroesLeft;
    line["enemies_left"] = a.enemiesLeft;
    line["drops"] = a.drops;
    Json failed = Json::array();
    for (const CheckFailure& f : a.failed) {
        failed.push_back({{"check", f.check},
                          {"frame", f.frame},
                          {"time", Rounded(f.time, 0.001)},
                          {"unit", f.unit},
                          {"detail", f.detail}});
    }
    line["failed"] = failed;
    line["hero_deaths"] = Points(a.heroDeaths);
    line["landings"] = Points(a.landings);
    // Left out when nothing was recorded. FromJsonLine takes only "recordings/" and a plain name,
    // so the path must have that form by the time the line is written if it is to be read back.
    if (!a.recording.empty())
        line["recording"] = a.recording;
    // No indentation, and line breaks inside texts are escaped, so an attempt always fills exactly
    // one line. Invalid UTF-8, which an error text may contain, is replaced instead of making dump
    // throw.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

AttemptResult FromJsonLine(const std::string& text, const std::string& where) {
    Json line;
    try {
        // Parser errors are rethrown as runtime_error with the place in front, so callers handle
        // one kind of error.
        line = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(where + ": not an attempt line: " + e.what());
    }
    const LineReader r(where);
    if (!line.is_object())
        throw std::runtime_error(where + ": not an attempt line: expected an object { \"level\": ... }");
    // The upper limits also protect the casts below: 1 << 20 and INT_MAX both fit an int.
    constexpr long long kMostFrames = 1ll << 40;
    constexpr long long kMostUnits = 1 << 20;
    constexpr double kMostSeconds = 1e7;
    AttemptResult a;
    a.spec.level = static_cast<int>(r.Whole(r.At(line, "level", "level"), "level", 1, INT_MAX));
    a.name = r.Text(r.At(line, "name", "name"), "name");
    a.spec.player = r.Text(r.At(line, "player", "player"), "player");
    a.spec.seed = r.Seed(r.At(line, "seed", "seed"), "seed");
    a.result = r.Text(r.At(line, "result", "result"), "result");
    if (!IsAttemptResult(a.result))
        r.Fail("result", "won, lost, stalemate, timeout or error", &line.at("result"));
    a.time = r.Real(r.At(line, "time", "time"), "time", 0, kMostSeconds);
    a.frames = r.Whole(r.At(line, "frames", "frames"), "frames", 0, kMostFrames);
    a.heroesLeft =
        static_cast<int>(r.Whole(r.At(line, "heroes_left", "heroes_left"), "heroes_left", 0, kMostUnits));
    a.enemiesLeft =
        static_cast<int>(r.Whole(r.At(line, "enemies_left", "enemies_left"), "enemies_left", 0, kMostUnits));
    a.drops = static_cast<int>(r.Whole(r.At(line, "drops", "drops"), "drops", 0, INT_MAX));
    const Json& failed = r.At(line, "failed", "failed");
    if (!failed.is_array())
        r.Fail("failed", "a list of failed checks", &failed);
    for (std::size_t i = 0; i < failed.size(); ++i) {
        const Json& f = failed[i];
        const std::string at = "failed[" + std::to_string(i) + "]";
        // The values are in the order of CheckFailure's members and are read left to right, so the
        // first bad one is reported. A bad value is named in full, such as "failed[0].time".
        a.failed.push_back({r.Text(r.At(f, "check", at), at + ".check"),
                            r.Whole(r.At(f, "frame", at), at + ".frame", 0, kMostFrames),
                            r.Real(r.At(f, "time", at), at + ".time", 0, kMostSeconds),
                            r.Text(r.At(f, "unit", at), at + ".unit"),
                            r.AnyText(r.At(f, "detail", at), at + ".detail")});
    }
    a.heroDeaths = r.Points(r.At(line, "hero_deaths", "hero_deaths"), "hero_deaths");
    a.landings = r.Points(r.At(line, "landings", "landings"), "landings");
    // The only optional field; when absent, the recording stays empty, which is the state
    // ToJsonLine leaves out.
    if (line.contains("recording")) {
        a.recording = r.Text(line.at("recording"), "recording");
        if (!PlainRecordingPath(a.recording))
            r.Fail("recording", "\"recordings/\" and a plain file name", &line.at("recording"));
    }
    return a;
}

std::vector<AttemptResult> ReadAttempts(const std::string& file) {
    std::string text;
    try {
        // The size limit applies to the whole file, which is held in memory while its lines are
        // read.
        text = platform::ReadContentFile(file, kMaxAttemptsFileBytes);
    } catch (const platform::ContentFileError& e) {
        throw std::runtime_error(file + ": " + e.what());
    }
    std::vector<AttemptResult> attempts;
    int number = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Blank lines are skipped but still counted, so "attempts.jsonl:3" is the third line as an
        // editor shows it.
        ++number;
        if (!line.empty())
            attempts.push_back(FromJsonLine(line, file + ":" + std::to_string(number)));
    }
    return attempts;
}

// These are the words RunAttempt and its watch write. A new ending must be added here as well, or
// its lines cannot be read back.
bool IsAttemptResult(const std::string& result) {
    for (const char* known : {"won", "lost", "stalemate", "timeout", "error"}) {
        if (result == known)
            return true;
    }
    return false;
}

// Compares level, then player as text, then seed: level 2 "greedy" seed 9 comes before level 2
// "random" seed 1. Attempts with the same three values are equal in this order, whatever their
// results.
bool AttemptBefore(const AttemptResult& a, const AttemptResult& b) {
    return std::tie(a.spec.level, a.spec.player, a.spec.seed) <
           std::tie(b.spec.level, b.spec.player, b.spec.seed);
}

}  // namespace lab
