#pragma once
// Plays the sound of each battle event through the world's Audio service, and the music loop
// from the first frame on. Silent wherever the Audio service has no device.

#include "effects/BattleEvents.h"

namespace effects {

class BattleSounds {
public:
    static constexpr std::string_view kMusic = "music";

    // Listens to `observer`; both must live as long as this.
    BattleSounds(platform::World& world, BattleObserver& observer);

private:
    platform::World& world_;
};

}  // namespace effects
