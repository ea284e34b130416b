/*
 * Turns attempts into a Markdown table of win rates, one row per level and one column per player
 * that occurs. Summarise does the counting; the code here regroups its rows by level and player
 * and settles the column order.
 */
#include "lab/Figures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "lab/Report.h"

namespace lab {
namespace {

const std::vector<std::string> kFigureModels{"wait",         "random",       "greedy",
                                             "human-novice", "human-casual", "human-skilled"};

std::string Heading(const std::string& model) {
    return model == "greedy" ? "greedy (upper bound)" : model;
}

}  // namespace

std::string RenderFigures(const std::vector<AttemptResult>& attempts) {
    const std::vector<PlayerStats> stats = Summarise(attempts);
    std::set<std::string> seen;
    for (const PlayerStats& s : stats)
        seen.insert(s.player);
    std::vector<std::string> models;
    for (const std::string& m : kFigureModels) {
        // The erase both tests whether a model was played and takes it out, so what stays in the
        // set are the players outside the fixed list, already sorted by name.
        if (seen.erase(m))
            models.push_back(m);
    }
    models.insert(models.end(), seen.begin(), seen.end());

    std::map<int, std::map<std::string, const PlayerStats*>> byLevel;
    // The map points into stats, which must not change while the table is written.
    for (const PlayerStats& s : stats)
        byLevel[s.level][s.player] = &s;
    std::ostringstream md;
    md << "| level |";
    for (const std::string& m : models)
        md << " " << Heading(m) << " |";
    md << "\n|---|";
    for (std::size_t i = 0; i < models.size(); ++i)
        md << "---|";
    md << "\n";
    for (const auto& [level, row] : byLevel) {
        md << "| " << row.begin()->second->name << " |";
        for (const std::string& m : models) {
            const auto it = row.find(m);
            // The dash marks a player without attempts on this level, and the test keeps the
            // division below from a zero count.
            if (it == row.end() || it->second->attempts == 0) {
                md << " — |";
                continue;
            }
            const PlayerStats& s = *it->second;
            // Two wins in three attempts read 67 %.
            md << " " << std::lround(100.0 * s.wins / s.attempts) << " %";
            if (s.stalemates > 0)
                md << " (" << s.stalemates << " stalemate" << (s.stalemates > 1 ? "s" : "") << ")";
            md << " |";
        }
        md << "\n";
    }
    return md.str();
}

}  // namespace lab
