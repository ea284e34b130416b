#pragma once
// The player who only waits: closes the start overlay and does nothing else.

#include "lab/players/HandPlayer.h"

namespace lab {

class WaitPlayer final : public HandPlayer {
protected:
    std::optional<HandMove> Decide(platform::World&, GameRoot&, double) override { return std::nullopt; }
};

}  // namespace lab
