#pragma once
// A player who knows nothing of the battle: at random moments it lifts a random hero and drops
// it at a random point of the visible field after a random carry.

#include "lab/players/HandPlayer.h"
#include "lab/players/LabRandom.h"

namespace lab {

class RandomPlayer final : public HandPlayer {
public:
    explicit RandomPlayer(std::uint64_t seed) : random_(seed) {}

protected:
    std::optional<HandMove> Decide(platform::World& world, GameRoot& root, double now) override;

private:
    LabRandom random_;
    double nextMoveAt_ = -1;
};

}  // namespace lab
