/*
 * Turns the attempts of a lab run and the level maps into one HTML page, and builds the shell
 * commands that replay or repeat a single attempt. RenderReport drives it: Summarise groups the
 * attempts by level and player, then one output stream goes in page order through StatsTable,
 * DifficultyCurve, Problems and TopView, which append their markup to it. The first two read the
 * summary, the last two go back to the single attempts. Names, check texts and commands pass
 * through Escape on their way into the page. No state is kept between calls.
 */
#include "lab/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "lab/Stats.h"

namespace lab {
namespace {

// Makes text fit for element content and for attribute values in double quotes, which are the
// quotes used throughout the page. A single quote is left as it is, so an attribute written with
// single quotes would need a case of its own. Going character by character means the "&" of an
// entity just written is not escaped again; escaping twice would show "&amp;" to the reader.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Fixed-point text with rounding by printf: Number(2.345678, 2) gives "2.35". The SVG coordinates
// go through here too, which keeps them short and free of exponents.
std::string Number(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Takes a share from 0 to 1, not a percentage: 0.125 becomes "12.5 %".
std::string Percent(double share) {
    return Number(share * 100, 1) + " %";
}

// One colour per player model, in a fixed order of first appearance.
const char* Colour(std::size_t index) {
    // The index is a position in the list from Players. Past the seventh entry the colours start
    // over, so index 7 looks the same as index 0.
    static const char* colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                    "#ff7f0e", "#8c564b", "#17becf"};
    return colours[index % (sizeof colours / sizeof colours[0])];
}

// The distinct player names, sorted. The position in this list picks the colour, so sorting ties a
// player's colour to the set of names and not to the order of the rows. The linear search suits
// the handful of player models a run has.
std::vector<std::string> Players(const std::vector<PlayerStats>& stats) {
    std::vector<std::string> players;
    for (const PlayerStats& s : stats) {
        if (std::find(players.begin(), players.end(), s.player) == players.end())
            players.push_back(s.player);
    }
    std::sort(players.begin(), players.end());
    return players;
}

// The greedy player reads the game's state, which no person sees: every place it is named says so.
std::string PlayerNote(const std::string& player) {
    // The result is markup: it is added after the escaped name and must not go through Escape
    // itself.
    return player == "greedy" ? " <span class=\"ci\">(reads the game's state: an upper bound)</span>" : "";
}

// Writes a value twice: data-value for tools, with up to six significant digits (one win in three
// gives 0.333333), and text for the reader. The text goes in unchanged because callers pass markup
// in it, so whatever needs escaping must be escaped before the call.
std::string Cell(const char* key, double value, const std::string& text) {
    char number[64];
    std::snprintf(number, sizeof number, "%.6g", value);
    return "<td data-key=\"" + std::string(key) + "\" data-value=\"" + number + "\">" + text + "</td>";
}

// A row has thirteen cells under nine headings. The other four (win-low, win-high, time-p25,
// time-p75) have empty text and are hidden by the rules in kStyle, being there for tools only. A
// new cell needs either a heading or such a rule, or the columns after it no longer match their
// headings.
void StatsTable(std::ostringstream& html, const std::vector<PlayerStats>& stats) {
    html << "<h2 id=\"levels\">Levels and players</h2>\n"
            "<table class=\"stats\"><tr><th>level</th><th>player</th><th>attempts</th><th>won</th>"
            "<th>win rate (95 % interval)</th><th>stalemates</th><th>failed checks</th>"
            "<th>time median (25–75 %)</th><th>heroes left when won</th></tr>\n";
    // Two zeros are told apart from real values here: without a won or lost attempt the time shows
    // a dash, and without a win so does the number of heroes left. The data-value still holds a
    // number in both cases.
    for (const PlayerStats& s : stats) {
        html << "<tr class=\"stat\" data-level=\"" << s.level << "\" data-player=\"" << Escape(s.player)
             << "\">"
             << "<td>" << s.level << " " << Escape(s.name) << "</td><td>" << Escape(s.player)
             << PlayerNote(s.player) << "</td>" << Cell("attempts", s.attempts, std::to_string(s.attempts))
             << Cell("wins", s.wins, std::to_string(s.wins))
             << Cell("win-rate", s.attempts ? double(s.wins) / s.attempts : 0,
                     Percent(s.attempts ? double(s.wins) / s.attempts : 0) + " <span class=\"ci\">(" +
                         Percent(s.winLow) + " – " + Percent(s.winHigh) + ")</span>")
             << Cell("win-low", s.winLow, "") << Cell("win-high", s.winHigh, "")
             << Cell("stalemates", s.stalemates, std::to_string(s.stalemates))
             << Cell("failed", s.failed,
                     s.failed ? "<b class=\"bad\">" + std::to_string(s.failed) + "</b>" : "0")
             << Cell("time-median", s.timeMedian,
                     s.wins + s.losses == 0
                         ? "—"
                         : Number(s.timeMedian, 1) + " s <span class=\"ci\">(" + Number(s.timeP25, 1) +
                               " – " + Number(s.timeP75, 1) + ")</span>")
             << Cell("time-p25", s.timeP25, "") << Cell("time-p75", s.timeP75, "")
             << Cell("heroes-left", s.heroesLeft, s.wins ? Number(s.heroesLeft, 2) : "–") << "</tr>\n";
    }
    html << "</table>\n";
}

// Win rate per level, one line per player, with the intervals as whiskers.
void DifficultyCurve(std::ostringstream& html, const std::vector<PlayerStats>& stats) {
    const std::vector<std::string> players = Players(stats);
    int levels = 0;
    // The axis runs from 1 to the highest level number in the statistics, so levels that were not
    // played keep their place as a gap. Without statistics the section is left out, heading
    // included.
    for (const PlayerStats& s : stats)
        levels = std::max(levels, s.level);
    if (levels == 0)
        return;
    const double w = 720, h = 280, left = 50, right = 20, top = 20, bottom = 40;
    // Spreads levels 1 to the highest over the 650 pixels between the margins: with five levels,
    // level 3 is at 50 + 2 * 650 / 4 = 375. A single level goes to the middle, since levels - 1
    // would be a division by zero.
    auto x = [&](double level) {
        return left +
               (levels == 1 ? (w - left - right) / 2 : (level - 1) * (w - left - right) / (levels - 1));
    };
    // SVG's y grows downwards, so the share is turned over: 1 maps to 20 at the top and 0 to 240
    // at the bottom.
    auto y = [&](double share) { return top + (1 - share) * (h - top - bottom); };
    html << "<h2 id=\"curve\">Difficulty curve</h2>\n<p>Win rate of each player model over the catalogue "
            "(whiskers: 95 % interval). Harder levels sit lower.</p>\n"
         << "<svg class=\"chart\" viewBox=\"0 0 " << w << " " << h << "\" width=\"" << w << "\" height=\""
         << h << "\">\n";
    // Five grid lines; the one for 25 % is at 20 + 0.75 * 220 = 185. The label's 4 extra pixels
    // bring the middle of the text level with its line, because SVG places text by its baseline.
    for (int pct = 0; pct <= 100; pct += 25) {
        html << "<line x1=\"" << left << "\" x2=\"" << w - right << "\" y1=\"" << Number(y(pct / 100.0), 1)
             << "\" y2=\"" << Number(y(pct / 100.0), 1) << "\" class=\"grid\"/><text x=\"" << left - 6
             << "\" y=\"" << Number(y(pct / 100.0) + 4, 1) << "\" text-anchor=\"end\">" << pct
             << "%</text>\n";
    }
    for (int level = 1; level <= levels; ++level)
        html << "<text x=\"" << Number(x(level), 1) << "\" y=\"" << h - bottom + 18
             << "\" text-anchor=\"middle\">" << level << "</text>\n";
    html << "<text x=\"" << Number(left + (w - left - right) / 2, 1) << "\" y=\"" << h - 6
         << "\" text-anchor=\"middle\">level</text>\n";
    for (std::size_t p = 0; p < players.size(); ++p) {
        // The polyline joins its points in the order they are added. Summarise returns the rows by
        // ascending level, which makes the line run from left to right; rows in another order
        // would make it double back.
        std::string points;
        for (const PlayerStats& s : stats) {
            // A level this player has no attempts on adds no point, and the line goes straight on
            // to the next one that has.
            if (s.player != players[p] || s.attempts == 0)
                continue;
            const double rate = double(s.wins) / s.attempts;
            points += Number(x(s.level), 1) + "," + Number(y(rate), 1) + " ";
            html << "<line x1=\"" << Number(x(s.level), 1) << "\" x2=\"" << Number(x(s.level), 1)
                 << "\" y1=\"" << Number(y(s.winLow), 1) << "\" y2=\"" << Number(y(s.winHigh), 1)
                 << "\" stroke=\"" << Colour(p) << "\" stroke-opacity=\"0.5\"/>\n<circle cx=\""
                 << Number(x(s.level), 1) << "\" cy=\"" << Number(y(rate), 1) << "\" r=\"3\" fill=\""
                 << Colour(p) << "\"><title>" << Escape(s.player) << ", level " << s.level << ": "
                 << Percent(rate) << "</title></circle>\n";
        }
        html << "<polyline fill=\"none\" stroke=\"" << Colour(p) << "\" stroke-width=\"2\" points=\""
             << points << "\"/>\n";
    }
    html << "</svg>\n<p class=\"legend\">";
    // The same index into the same list as the curves above, so the legend and the lines agree on
    // colours.
    for (std::size_t p = 0; p < players.size(); ++p)
        html << "<span style=\"color:" << Colour(p) << "\">■</span> " << Escape(players[p])
             << PlayerNote(players[p]) << " &nbsp; ";
    html << "</p>\n";
}

// A long run's problems are listed up to this many; attempts.jsonl has them all.
constexpr int kMostRows = 200;

// For a count of 250 this says that 50 more exist; up to the limit it adds nothing.
std::string MoreRows(int count) {
    if (count <= kMostRows)
        return {};
    return "<p>… and " + std::to_string(count - kMostRows) + " more, all in attempts.jsonl.</p>\n";
}

// Lists failed checks first and stalemates second. In both, the rows are collected in a stream of
// their own, because the loop that makes them also finds the count that decides what is written
// before them. One row stands for one failed check, so an attempt with three failures gives three
// rows here but adds one to the totals at the top of the page and to the "failed" column.
void Problems(std::ostringstream& html, const std::vector<AttemptResult>& attempts, const ReportInfo& info) {
    html << "<h2 id=\"failed\">Failed checks</h2>\n";
    int failed = 0;
    std::ostringstream rows;
    for (const AttemptResult& a : attempts) {
        for (const CheckFailure& f : a.failed) {
            // Counts before it skips, so past the limit the rows stop but the total stays true.
            if (++failed > kMostRows)
                continue;
            rows << "<tr class=\"failure\" data-level=\"" << a.spec.level << "\" data-player=\""
                 << Escape(a.spec.player) << "\" data-seed=\"" << a.spec.seed << "\" data-check=\""
                 << Escape(f.check) << "\" data-frame=\"" << f.frame << "\"><td>" << a.spec.level << " "
                 << Escape(a.name) << "</td><td>" << Escape(a.spec.player) << "</td><td>" << a.spec.seed
                 << "</td><td>" << f.frame << " (" << Number(f.time, 2) << " s)</td><td><b>"
                 << Escape(f.check) << "</b> " << Escape(f.unit) << ": " << Escape(f.detail)
                 << "</td><td><code>" << Escape(ReplayCommand(info, a)) << "</code><br><code>"
                 << Escape(RerunCommand(info, a)) << "</code></td></tr>\n";
        }
    }
    if (failed == 0) {
        html << "<p class=\"good\">No check failed.</p>\n";
    } else {
        html << "<p class=\"bad\">" << failed
             << " failed checks.</p>\n<table><tr><th>level</th><th>player</th>"
             << "<th>seed</th><th>frame</th><th>check</th><th>replay</th></tr>\n"
             << rows.str() << "</table>\n";
    }

    html << "<h2 id=\"stalemates\">Stalemates</h2>\n<p>Both sides alive and no health changed for the "
            "stalemate time: a warning for the level's design, not a failed check.</p>\n";
    std::ostringstream stale;
    int stalemates = 0;
    for (const AttemptResult& a : attempts) {
        // The order of the two conditions matters: the counter goes up only for an attempt that is
        // a stalemate, and it goes on counting after the limit has stopped the rows.
        if (a.result != "stalemate" || ++stalemates > kMostRows)
            continue;
        stale << "<tr class=\"stalemate\" data-level=\"" << a.spec.level << "\" data-player=\""
              << Escape(a.spec.player) << "\" data-seed=\"" << a.spec.seed << "\"><td>" << a.spec.level << " "
              << Escape(a.name) << "</td><td>" << Escape(a.spec.player) << "</td><td>" << a.spec.seed
              << "</td><td>" << Number(a.time, 1) << " s</td><td>" << a.heroesLeft << " / " << a.enemiesLeft
              << "</td><td><code>" << Escape(ReplayCommand(info, a)) << "</code><br><code>"
              << Escape(RerunCommand(info, a)) << "</code></td></tr>\n";
    }
    // The count is the full one, while the table holds at most kMostRows rows; MoreRows tells the
    // reader about the difference.
    if (stalemates == 0)
        html << "<p class=\"good\">No stalemate.</p>\n";
    else
        html << "<table><tr><th>level</th><th>player</th><th>seed</th><th>ended at</th><th>heroes / enemies "
                "left</th><th>replay</th></tr>\n"
             << stale.str() << "</table>\n"
             << MoreRows(stalemates);
}

// The level from above: x to the right, z up the page (the heroes come from the bottom).
void TopView(std::ostringstream& html, const LevelMap& map, const std::vector<AttemptResult>& attempts) {
    const double scale = 8;  // pixels per metre
    // Pixels around the ground on each side, so that the outline and marks at the very edge are
    // not cut off by the viewBox.
    const double pad = 10;
    const double width = (map.max.x - map.min.x) * scale + 2 * pad;
    const double height = (map.max.y - map.min.y) * scale + 2 * pad;
    // World metres to page pixels. With min.x = -10, x = -10 lands on 10 (the padding) and x = 0
    // on 90. The y of the map's 2D vectors holds the world's z, and pz measures it down from
    // max.y, so larger z is higher on the page.
    auto px = [&](double x) { return Number(pad + (x - map.min.x) * scale, 1); };
    auto pz = [&](double z) { return Number(pad + (map.max.y - z) * scale, 1); };
    int deaths = 0, landings = 0;
    html << "<figure class=\"map\" data-level=\"" << map.level << "\"><figcaption>" << map.level << " "
         << Escape(map.name) << "</figcaption>\n<svg viewBox=\"0 0 " << Number(width, 0) << " "
         << Number(height, 0) << "\" width=\"" << Number(width, 0) << "\" height=\"" << Number(height, 0)
         << "\">\n<rect x=\"" << pad << "\" y=\"" << pad << "\" width=\"" << Number(width - 2 * pad, 1)
         << "\" height=\"" << Number(height - 2 * pad, 1) << "\" class=\"ground\"/>\n";
    // An SVG rectangle is placed by its top left corner, which here is the lowest x and, as z is
    // turned over, the highest z. A landing area at z = 20 with half size 3 starts at pz(23) and
    // is 48 pixels high.
    for (const StepBand& step : map.steps) {
        html << "<line x1=\"" << pad << "\" x2=\"" << Number(width - pad, 1) << "\" y1=\"" << pz(step.z)
             << "\" y2=\"" << pz(step.z) << "\" class=\"step\"/>\n<rect x=\""
             << px(step.landing.x - step.landingHalfSize.x) << "\" y=\""
             << pz(step.landing.y + step.landingHalfSize.y) << "\" width=\""
             << Number(2 * step.landingHalfSize.x * scale, 1) << "\" height=\""
             << Number(2 * step.landingHalfSize.y * scale, 1) << "\" class=\"landing-area\"/>\n";
    }
    for (const ObstacleBox& o : map.obstacles) {
        // The box's footprint: its four bottom corners turned into place.
        std::string points;
        // The signs go round the box from corner to neighbouring corner. In an order that jumps
        // across, the polygon's edges would cross and draw a bow tie instead of a footprint.
        for (auto [sx, sz] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            const platform::Vector3 corner =
                o.center + o.rotation * platform::Vector3(sx * o.halfSize.x, 0, sz * o.halfSize.z);
            points += px(corner.x) + "," + pz(corner.z) + " ";
        }
        html << "<polygon points=\"" << points << "\" class=\"obstacle\"><title>" << Escape(o.name)
             << "</title></polygon>\n";
    }
    // Thousands of attempts drop and die on the same spots: counted per square metre, so the
    // drawing stays the same size however long the run, and darker where more happened.
    using Cells = std::map<std::pair<int, int>, int>;
    // Keyed by the cell's lower corner in whole metres, x then z. The ordered map also fixes the
    // order in which the cells are written, whatever order the attempts come in.
    Cells drops, died;
    for (const AttemptResult& a : attempts) {
        if (a.spec.level != map.level)
            continue;
        for (const platform::Vector2& p : a.landings) {
            ++landings;
            // floor and not a plain cast: a cast rounds towards zero, so -0.5 and 0.5 would share
            // cell 0 and make it twice as wide as the others. With floor they go to cells -1 and
            // 0.
            ++drops[{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))}];
        }
        for (const platform::Vector2& p : a.heroDeaths) {
            ++deaths;
            ++died[{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))}];
        }
    }
    // Opacity from 0.15 up to 0.90 for the fullest cell. The logarithm keeps a rare event visible
    // beside a hot spot: with 7 in the fullest cell, a cell with 1 gets 0.15 + 0.75 * ln 2 / ln 8
    // = 0.40. The floor of 1 under most keeps the divisor above zero. Drops and deaths are scaled
    // apart, each to its own maximum, so their shades cannot be compared with each other or
    // between levels.
    auto shade = [](int count, int most) {
        return Number(0.15 + 0.75 * std::log1p(count) / std::log1p(std::max(most, 1)), 2);
    };
    auto most = [](const Cells& cells) {
        int m = 0;
        for (const auto& [cell, count] : cells)
            m = std::max(m, count);
        return m;
    };
    const int mostDrops = most(drops), mostDeaths = most(died);
    for (const auto& [cell, count] : drops) {
        // The cell covers z from second to second + 1, and its top edge on the page is the larger
        // z, hence the + 1. One cell is one metre, so its side equals scale.
        html << "<rect x=\"" << px(cell.first) << "\" y=\"" << pz(cell.second + 1) << "\" width=\"" << scale
             << "\" height=\"" << scale << "\" class=\"drop\" fill-opacity=\"" << shade(count, mostDrops)
             << "\"><title>" << count << " drops</title></rect>";
    }
    html << "\n";
    for (const auto& [cell, count] : died) {
        // The cross is drawn about the middle of the cell. Arms of 0.45 m leave a small gap, so
        // crosses in neighbouring cells do not run into each other.
        const double x = cell.first + 0.5, z = cell.second + 0.5;
        html << "<path d=\"M" << px(x - 0.45) << " " << pz(z - 0.45) << "L" << px(x + 0.45) << " "
             << pz(z + 0.45) << "M" << px(x - 0.45) << " " << pz(z + 0.45) << "L" << px(x + 0.45) << " "
             << pz(z - 0.45) << "\" class=\"death\" stroke-opacity=\"" << shade(count, mostDeaths)
             << "\"><title>" << count << " hero deaths</title></path>";
    }
    html << "\n";
    // Drawn last, so the starting positions lie on top of the drops and crosses. The kind is used
    // as the CSS class, so a new kind needs a colour in kStyle or it shows in SVG's default black.
    for (const MapUnit& u : map.units)
        html << "<circle cx=\"" << px(u.at.x) << "\" cy=\"" << pz(u.at.y) << "\" r=\"3\" class=\"" << u.kind
             << "\"/>";
    html << "\n</svg><p class=\"counts\" data-deaths=\"" << deaths << "\" data-landings=\"" << landings
         << "\">" << deaths << " hero deaths, " << landings << " drops</p></figure>\n";
}

// The class names here are the ones the functions above write. The colours of the maps are also
// described in words in RenderReport, so the two must change together.
const char* kStyle = R"(body{font:14px/1.4 sans-serif;margin:1.5em;color:#222;max-width:1200px}
table{border-collapse:collapse;margin:.5em 0 1.5em}td,th{border:1px solid #ccc;padding:3px 6px;text-align:left;
vertical-align:top}th{background:#f3f3f3}td[data-value]{text-align:right}td[data-key="win-low"],
td[data-key="win-high"],td[data-key="time-p25"],td[data-key="time-p75"],th.hidden{display:none}
.ci{color:#777;font-size:90%}.bad{color:#b00}.good{color:#070}code{font-size:85%;white-space:pre-wrap}
svg text{font-size:11px;fill:#444}.grid{stroke:#ddd}.chart{background:#fff;border:1px solid #eee}
.maps{display:flex;flex-wrap:wrap;gap:1em;align-items:flex-start}figure{margin:0}figcaption{font-weight:bold}
.ground{fill:#e8f0dc;stroke:#9a9}.obstacle{fill:#8a7f70;fill-opacity:.85}.step{stroke:#999;stroke-dasharray:4 3}
.landing-area{fill:none;stroke:#69c;stroke-dasharray:2 2}.hero{fill:#1f5fbf}.enemy{fill:#c62828}
.hostage{fill:#e0a800}.drop{fill:#2a7}.death{stroke:#000;stroke-width:1.5}
)";

}  // namespace

// One entry for each pair of level and player that has an attempt, so attempts is at least 1 in
// what it returns. The map's key order gives the result its order: by level, then by player name,
// however the attempts were ordered. The groups hold pointers into the caller's vector, which must
// not change while they are in use.
std::vector<PlayerStats> Summarise(const std::vector<AttemptResult>& attempts) {
    std::map<std::pair<int, std::string>, std::vector<const AttemptResult*>> groups;
    for (const AttemptResult& a : attempts)
        groups[{a.spec.level, a.spec.player}].push_back(&a);
    std::vector<PlayerStats> stats;
    for (const auto& [key, group] : groups) {
        PlayerStats s;
        s.level = key.first;
        s.player = key.second;
        s.name = group.front()->name;
        std::vector<double> times;
        double heroes = 0;
        for (const AttemptResult* a : group) {
            ++s.attempts;
            // A comparison adds 0 or 1. An attempt counts once in failed, however many of its
            // checks failed, and it still counts as won, lost or stalemate as well.
            s.wins += a->result == "won";
            s.losses += a->result == "lost";
            s.stalemates += a->result == "stalemate";
            s.failed += !a->failed.empty();
            if (a->result == "won")
                heroes += a->heroesLeft;
            // A stalemate has no decided end, so its time is left out of the median and quartiles.
            if (a->result == "won" || a->result == "lost")
                times.push_back(a->time);
        }
        // Out of all attempts, so a stalemate weighs against the win rate like a loss. Unlike the
        // plain normal approximation, a Wilson interval keeps some width at 0 or 100 % wins, so a
        // short run does not look certain.
        const Interval ci = WilsonInterval(s.wins, s.attempts);
        s.winLow = ci.low;
        s.winHigh = ci.high;
        s.timeMedian = Quantile(times, 0.5);
        s.timeP25 = Quantile(times, 0.25);
        s.timeP75 = Quantile(times, 0.75);
        // Averaged over wins only; 0 stands for no win and avoids dividing by zero.
        s.heroesLeft = s.wins ? heroes / s.wins : 0;
        stats.push_back(s);
    }
    return stats;
}

// The recording's name is taken relative to outDir: "out" and "a.rec" give "skyhand --headless
// --replay out/a.rec --check". An empty folder or "." adds no prefix.
std::string ReplayCommand(const ReportInfo& info, const AttemptResult& attempt) {
    if (attempt.recording.empty())
        return {};
    const std::string dir = info.outDir.empty() || info.outDir == "." ? "" : info.outDir + "/";
    const std::string assets = info.assets.empty() ? "" : "--assets " + info.assets + " ";
    std::string limit;
    // 180 is the default in ReportInfo, so the option appears only when the lab ran with another
    // limit. %g drops trailing zeros: 90.0 is written as 90.
    if (info.timeLimit != 180) {
        char text[32];
        std::snprintf(text, sizeof text, " --time-limit %g", info.timeLimit);
        limit = text;
    }
    return "skyhand " + assets + "--headless --replay " + dir + attempt.recording + " --check" + limit;
}

// Names exactly one level, player and seed, which together pick out this attempt. It writes to a
// folder of its own, lab-rerun, and needs no recording, so it also serves attempts for which
// ReplayCommand is empty.
std::string RerunCommand(const ReportInfo& info, const AttemptResult& a) {
    const std::string assets = info.assets.empty() ? "" : " --assets " + info.assets;
    return "skyhand lab " + std::to_string(a.spec.level) + assets + " --players " + a.spec.player +
           " --seed " + std::to_string(a.spec.seed) + " --out lab-rerun";
}

std::string RenderReport(const std::vector<AttemptResult>& attempts, const std::vector<LevelMap>& maps,
                         const ReportInfo& info) {
    // Made once and shared by the table and the curve, so both show the same numbers.
    const std::vector<PlayerStats> stats = Summarise(attempts);
    int failedAttempts = 0, stalemates = 0, wins = 0;
    for (const AttemptResult& a : attempts) {
        // Counts attempts with a failure, not single failures. An attempt can be in this count and
        // in one of the other two.
        failedAttempts += !a.failed.empty();
        stalemates += a.result == "stalemate";
        wins += a.result == "won";
    }
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Skyhand play "
            "lab</title>\n"
         << "<style>" << kStyle << "</style></head><body>\n<h1>Skyhand play lab</h1>\n"
         << "<p>Made by <code>" << Escape(info.command) << "</code></p>\n"
         << "<p id=\"totals\" data-attempts=\"" << attempts.size() << "\" data-wins=\"" << wins
         << "\" data-failed=\"" << failedAttempts << "\" data-stalemates=\"" << stalemates << "\">"
         << attempts.size() << " attempts, " << wins << " won, "
         << (failedAttempts ? "<b class=\"bad\">" : "<b class=\"good\">") << failedAttempts
         << " with failed checks</b>, " << stalemates << " stalemates.</p>\n"
         << "<p><a href=\"#levels\">levels</a> · <a href=\"#curve\">difficulty curve</a> · <a "
            "href=\"#failed\">"
            "failed checks</a> · <a href=\"#stalemates\">stalemates</a> · <a href=\"#maps\">maps</a></p>\n";
    StatsTable(html, stats);
    DifficultyCurve(html, stats);
    Problems(html, attempts, info);
    html
        << "<h2 id=\"maps\">Levels from above</h2>\n<p>Ground, obstacles (brown), step limits (dashed), "
           "landing "
           "areas (blue dashes), heroes, enemies and hostages at the start (blue, red, yellow); where heroes "
           "died (×) and where drops landed (green) in every attempt of the level.</p>\n<div "
           "class=\"maps\">\n";
    // Every map gets a figure, even when no attempt played its level. TopView picks out its own
    // level's attempts, so the whole list is walked once per map.
    for (const LevelMap& map : maps)
        TopView(html, map, attempts);
    html << "</div>\n</body></html>\n";
    return html.str();
}

}  // namespace lab
