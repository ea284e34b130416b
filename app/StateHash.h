#pragma once
// A fingerprint of the game state that a replay must reproduce frame by frame: every unit's
// position, health, life and behaviour state, in scene query order.

#include <cstdint>

namespace platform {
class World;
}

namespace app {

std::uint64_t GameStateHash(const platform::World& world);

}  // namespace app
