/*
 * Turns a player's text name into the object that plays a level, and answers questions about a
 * name without building anything. MakePlayer and the yes/no questions each test the name on their
 * own, so a new model has to be added to all that apply.
 */
#include "lab/players/PlayerModel.h"

#include <stdexcept>

#include "lab/players/GreedyPlayer.h"
#include "lab/players/HumanPlayer.h"
#include "lab/players/RandomPlayer.h"
#include "lab/players/ScriptPlayer.h"
#include "lab/players/WaitPlayer.h"

namespace lab {
namespace {

constexpr std::string_view kScriptPrefix = "script:";

}  // namespace

bool IsPlayerSpec(const std::string& spec) {
    return spec == "wait" || spec == "random" || spec == "greedy" || HumanSkillNamed(spec).has_value() ||
           (spec.starts_with(kScriptPrefix) && spec.size() > kScriptPrefix.size());
}

bool RollsDice(const std::string& spec) {
    return spec == "random" || spec == "greedy" || HumanSkillNamed(spec).has_value();
}

bool SeesTheScreen(const std::string& spec) {
    return HumanSkillNamed(spec).has_value();
}

// The spec must already start with the prefix, which is cut off unchecked; MakePlayer makes sure
// of it through IsPlayerSpec. "script:runs/{level}.txt" at level 12 gives "runs/12.txt".
std::string ScriptFileFor(const std::string& spec, int level) {
    std::string file = spec.substr(kScriptPrefix.size());
    const std::string number = std::to_string(level);
    for (std::size_t at = file.find("{level}"); at != std::string::npos; at = file.find("{level}", at))
        file.replace(at, 7, number);
    return file;
}

std::unique_ptr<PlayerModel> MakePlayer(const std::string& spec, int level, std::uint64_t seed) {
    if (spec == "wait")
        return std::make_unique<WaitPlayer>();
    if (spec == "random")
        return std::make_unique<RandomPlayer>(seed);
    if (spec == "greedy")
        return std::make_unique<GreedyPlayer>(seed);
    if (const std::optional<HumanSkill> skill = HumanSkillNamed(spec))
        return std::make_unique<HumanPlayer>(*skill, level, seed);
    // The other accepted names have returned above, so only a script with a non-empty file gets
    // here.
    if (IsPlayerSpec(spec))
        return std::make_unique<ScriptPlayer>(ScriptFileFor(spec, level));
    throw std::invalid_argument("unknown player '" + spec + "' (" + kPlayerModels + ")");
}

}  // namespace lab
