#pragma once
// The figures of a lab run as a Markdown table, for docs/levels.md: per level, each player
// model's win rate (and its stalemates when it has any). tools/lab/make_report.sh puts it between
// the markers of the catalogue's figures.

#include <string>
#include <vector>

#include "lab/Attempt.h"

namespace lab {

// The models in a fixed order (wait, random, greedy, then the human players), any other after
// them by name.
std::string RenderFigures(const std::vector<AttemptResult>& attempts);

}  // namespace lab
