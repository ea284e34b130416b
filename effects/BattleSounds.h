#pragma once
// Plays the sound of each battle event and of each button click through the world's Audio
// service, and the music loop from the first frame on. Silent wherever the Audio service has no
// device.

#include "effects/BattleEvents.h"
#include "platform/ui/Button.h"

namespace effects {

class BattleSounds {
public:
    static constexpr std::string_view kMusic = "music";

    // Listens to the world's battle and click channels; the world must outlive this.
    explicit BattleSounds(platform::World& world);
    ~BattleSounds();
    BattleSounds(const BattleSounds&) = delete;
    BattleSounds& operator=(const BattleSounds&) = delete;

private:
    platform::World& world_;
    BattleEvents::ListenerId battle_ = 0;
    platform::EventChannel<platform::ButtonClicked>::ListenerId clicks_ = 0;
};

}  // namespace effects
