#pragma once
// A player of the lab: something that moves the pointer during one level attempt. Each model is
// seeded, so the same (level, player, seed) always plays the same game.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Time.h"
#include "platform/input/Pointer.h"

namespace platform {
class World;
}

namespace lab {

class PlayerModel {
public:
    virtual ~PlayerModel() = default;

    // The pointer for the frame now starting. `levelClock` counts from the frame the level's
    // game root was first seen; `previous` is the pointer of the frame before.
    virtual platform::PointerState ReadFrame(platform::World& world, const platform::FrameClock& levelClock,
                                             const platform::PointerState& previous) = 0;
};

// "wait", "random", "greedy", "human-novice", "human-casual", "human-skilled" or "script:FILE"
// (FILE may hold {level}, replaced by the level number). Throws std::invalid_argument for an unknown model,
// and the pointer script's error for a script that does not load.
std::unique_ptr<PlayerModel> MakePlayer(const std::string& spec, int level, std::uint64_t seed);

// The models' names as the errors and the help list them.
inline constexpr const char* kPlayerModels =
    "wait, random, greedy, human-novice, human-casual, human-skilled or script:FILE";

// Whether `spec` names a player model (the script file is not opened).
bool IsPlayerSpec(const std::string& spec);

// Whether the model's play depends on its seed. `wait` and `script:FILE` roll no dice: every seed
// plays the same game.
bool RollsDice(const std::string& spec);

// Whether the model sees the battle only as the screen shows it (the human players).
bool SeesTheScreen(const std::string& spec);

// The script file a "script:FILE" player plays on `level`.
std::string ScriptFileFor(const std::string& spec, int level);

}  // namespace lab
