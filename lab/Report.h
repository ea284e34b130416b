#pragma once
// The lab's report: one self-contained HTML file (inline CSS and SVG, nothing fetched) that a
// level designer reads. Everything in it comes from the attempts and the level maps, so the same
// attempts give the same bytes, however they were run or sharded.
//
// Its numbers are also in data attributes, for tools and tests that read the report back:
//   <tr class="stat" data-level="3" data-player="random"> with cells
//   <td data-key="attempts|wins|win-rate|win-low|win-high|stalemates|failed|time-median|
//       time-p25|time-p75|heroes-left" data-value="...">

#include <string>
#include <vector>

#include "lab/Attempt.h"
#include "lab/LevelMap.h"

namespace lab {

struct ReportInfo {
    std::string command;     // the command that made the attempts
    std::string outDir;      // where the recordings are, as the replay commands name it
    std::string assets;      // the --assets given to the lab, if any: the replays need it too
    double timeLimit = 180;  // the lab's --time-limit: the replays check the same bound
};

// Per level and player.
struct PlayerStats {
    int level = 0;
    std::string name, player;
    int attempts = 0, wins = 0, losses = 0, stalemates = 0, failed = 0;
    double winLow = 0, winHigh = 0;
    double timeMedian = 0, timeP25 = 0, timeP75 = 0;  // of attempts that ended with a result
    double heroesLeft = 0;                            // mean over the won attempts
};

std::vector<PlayerStats> Summarise(const std::vector<AttemptResult>& attempts);

// The command that replays an attempt's recording (empty when it has none).
std::string ReplayCommand(const ReportInfo& info, const AttemptResult& attempt);
// The command that plays the attempt again in the lab.
std::string RerunCommand(const ReportInfo& info, const AttemptResult& attempt);

std::string RenderReport(const std::vector<AttemptResult>& attempts, const std::vector<LevelMap>& maps,
                         const ReportInfo& info);

}  // namespace lab
