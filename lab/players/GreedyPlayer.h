#pragma once
// A sensible player that reads the game's state, which no person can: unit states, targets,
// exact health and the navigation mesh, and it drops only where a unit lands. Its win rates are
// an upper bound on a level's difficulty, not a measure of it (the human players are that).
// In order of need, whenever the hand is free:
//   1. a hostage of the step with no hero beside it: the nearest swordsman is carried to it;
//   2. a hero with a bomber coming close: it is carried away, out of the blast;
//   3. an archer with an enemy swordsman at its side: it is carried back, out of the melee;
//   4. a swordsman standing idle, or losing its fight (less of its health left than its foe
//      has), is carried next to the weakest enemy it can land by (a bomber, which blows up
//      whoever stands beside it, only when no other enemy is left).
// It never drops a unit where it cannot land (off the mesh or inside an obstacle), lets a unit
// it moved fight for a while before moving it again, and its seed only varies how quickly it
// reacts and which side of a target it lands on.

#include <map>

#include "lab/players/HandPlayer.h"
#include "lab/players/LabRandom.h"

namespace lab {

class Battlefield;

class GreedyPlayer final : public HandPlayer {
public:
    explicit GreedyPlayer(std::uint64_t seed) : random_(seed) {}

protected:
    std::optional<HandMove> Decide(platform::World& world, GameRoot& root, double now) override;

private:
    // A landing spot beside `target`, towards `from`, that a unit can land on.
    std::optional<platform::Vector3> SpotBeside(const Battlefield& field, const platform::Vector3& target,
                                                const platform::Vector3& from, float distance);
    bool Rested(const Character* unit, double now) const;

    LabRandom random_;
    double nextLookAt_ = 0;
    std::map<const Character*, double> movedAt_;
};

}  // namespace lab
