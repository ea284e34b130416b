/*
 * Maps a run's attempts onto the games that get played, then turns the games' answers back into
 * one result per attempt. PlanGames fills the index table gameOf and LinesFor reads the answers
 * through it, so `answers` needs one entry per planned game, in the order of run.games.
 */
#include "lab/RunLines.h"

#include <map>
#include <utility>

#include "lab/AttemptJson.h"
#include "lab/players/PlayerModel.h"

namespace lab {

RunGames PlanGames(const std::vector<AttemptSpec>& attempts) {
    RunGames run;
    run.attempts = attempts;
    run.gameOf.resize(attempts.size());
    std::map<std::pair<int, std::string>, std::size_t> onePerLevel;
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        if (!RollsDice(attempts[i].player)) {
            // The first attempt at a level claims the next game index and later seeds find it:
            // seeds 1, 2 and 3 of one level give gameOf 0, 0, 0 and a single game.
            const auto [it, fresh] =
                onePerLevel.try_emplace({attempts[i].level, attempts[i].player}, run.games.size());
            if (!fresh) {
                run.gameOf[i] = it->second;
                continue;
            }
        }
        run.gameOf[i] = run.games.size();
        run.games.push_back(attempts[i]);
    }
    return run;
}

std::vector<AttemptResult> LinesFor(
    const RunGames& run, const std::vector<std::optional<std::string>>& answers,
    const std::function<std::optional<std::string>(const AttemptSpec&)>& playAgain, const std::string& logs) {
    std::map<std::size_t, std::optional<std::string>> again;  // lost seedless games, played once more
    std::vector<AttemptResult> lines;
    for (std::size_t i = 0; i < run.attempts.size(); ++i) {
        const AttemptSpec& spec = run.attempts[i];
        const std::size_t game = run.gameOf[i];
        const std::optional<std::string>* answer = &answers[game];
        // Only an attempt that differs from the planned game asks for a replay. If seeds 1, 2 and
        // 3 share a lost game, seed 1 gets the error, seed 2 calls playAgain and seed 3 reuses
        // that outcome, even an empty one.
        if (!*answer && !(run.games[game] == spec)) {
            auto it = again.find(game);
            if (it == again.end())
                it = again.emplace(game, playAgain(spec)).first;
            answer = &it->second;
        }
        if (*answer) {
            lines.push_back(FromJsonLine(**answer, "worker answer"));
            // A shared answer carries the seed it was played with, so each line gets its own
            // attempt's seed back.
            lines.back().spec.seed = spec.seed;
            continue;
        }
        AttemptResult lost;
        lost.spec = spec;
        lost.result = "error";
        lost.failed.push_back(
            {"error", 0, 0, "", "the worker process died during the attempt (see " + logs + ")"});
        lines.push_back(lost);
    }
    return lines;
}

}  // namespace lab
