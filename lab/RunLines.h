#pragma once
// The line each attempt of a run gets from the games its workers played. A model that rolls no
// dice plays one game for all its seeds; a game whose worker died is an "error" for its own seed
// only: a seedless game lost so is played once more, for its next seed, and that line stands for
// the seeds after it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lab/Attempt.h"

namespace lab {

struct RunGames {
    std::vector<AttemptSpec> attempts;  // the run's attempts, in canonical order
    std::vector<AttemptSpec> games;     // the games to play
    std::vector<std::size_t> gameOf;    // per attempt: the game whose line it gets
};

// One game per attempt, but one per level for each model that rolls no dice (its first seed).
RunGames PlanGames(const std::vector<AttemptSpec>& attempts);

// `answers`: per game, the worker's line or none when the worker died on it. `playAgain` plays one
// game on a fresh worker (none when that worker died too). `logs` is named in the error's detail;
// an error line's level name is left for the caller.
std::vector<AttemptResult> LinesFor(
    const RunGames& run, const std::vector<std::optional<std::string>>& answers,
    const std::function<std::optional<std::string>(const AttemptSpec&)>& playAgain, const std::string& logs);

}  // namespace lab
