/*
 * Turns attempt results into lines of JSON and back, one object per line. ToJsonLine and
 * FromJsonLine must agree on the key names; ReadAttempts runs the reader over a file and stops
 * with an exception at the first bad line, and AttemptBefore gives results an order.
 */
#include "lab/AttemptJson.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <tuple>

namespace lab {
namespace {

using Json = nlohmann::ordered_json;

double Rounded(double value, double unit) {
    // Dividing by the count per unit gives the double nearest the decimal, which prints short.
    const double perUnit = std::round(1 / unit);
    // A unit of 0.01 gives perUnit 100, so 3.14159 becomes 314 / 100 = 3.14. JSON has no infinity
    // or NaN, so those are written as 0 and the field still reads back as a number.
    return std::isfinite(value) ? std::round(value * perUnit) / perUnit : 0.0;
}

// Each point is a pair [x, z]; the vector's y holds the depth z.
Json Points(const std::vector<platform::Vector2>& points) {
    Json list = Json::array();
    for (const platform::Vector2& p : points)
        list.push_back({Rounded(p.x, 0.01), Rounded(p.y, 0.01)});
    return list;
}

std::vector<platform::Vector2> PointsFrom(const Json& list) {
    std::vector<platform::Vector2> points;
    for (const Json& p : list)
        points.emplace_back(p.at(0).get<float>(), p.at(1).get<float>());
    return points;
}

}  // namespace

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
    // The key is left out when nothing was recorded; the reader treats it as optional.
    if (!a.recording.empty())
        line["recording"] = a.recording;
    // Indent -1 keeps everything on one line, which ReadAttempts relies on. Invalid UTF-8, say in
    // an exception's text, is replaced instead of making dump throw.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

AttemptResult FromJsonLine(const std::string& text, const std::string& where) {
    // A missing key makes at() throw and a wrong type makes get() throw, so both end up, like a
    // syntax error, in the one handler that adds where the line came from.
    try {
        const Json line = Json::parse(text);
        AttemptResult a;
        a.spec.level = line.at("level").get<int>();
        a.name = line.at("name").get<std::string>();
        a.spec.player = line.at("player").get<std::string>();
        a.spec.seed = line.at("seed").get<std::uint64_t>();
        a.result = line.at("result").get<std::string>();
        a.time = line.at("time").get<double>();
        a.frames = line.at("frames").get<long long>();
        a.heroesLeft = line.at("heroes_left").get<int>();
        a.enemiesLeft = line.at("enemies_left").get<int>();
        a.drops = line.at("drops").get<int>();
        for (const Json& f : line.at("failed")) {
            a.failed.push_back({f.at("check").get<std::string>(), f.at("frame").get<long long>(),
                                f.at("time").get<double>(), f.at("unit").get<std::string>(),
                                f.at("detail").get<std::string>()});
        }
        a.heroDeaths = PointsFrom(line.at("hero_deaths"));
        a.landings = PointsFrom(line.at("landings"));
        if (line.contains("recording"))
            a.recording = line.at("recording").get<std::string>();
        return a;
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(where + ": not an attempt line: " + e.what());
    }
}

std::vector<AttemptResult> ReadAttempts(const std::string& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(file + ": cannot be read");
    std::vector<AttemptResult> attempts;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Empty lines are counted though skipped, so an error names the line as an editor shows
        // it, such as file:7.
        ++number;
        if (!line.empty())
            attempts.push_back(FromJsonLine(line, file + ":" + std::to_string(number)));
    }
    return attempts;
}

// Level decides first, then player by text, then seed; two runs of the same spec count as equal.
bool AttemptBefore(const AttemptResult& a, const AttemptResult& b) {
    return std::tie(a.spec.level, a.spec.player, a.spec.seed) <
           std::tie(b.spec.level, b.spec.player, b.spec.seed);
}

}  // namespace lab
