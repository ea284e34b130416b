/*
 * Starts the music on construction, then answers each observed event with the sound SoundFor
 * names, staying quiet when that name is empty.
 */
#include "effects/BattleSounds.h"

#include "platform/audio/Audio.h"

namespace effects {

BattleSounds::BattleSounds(platform::World& world, BattleObserver& observer) : world_(world) {
    world_.Service<platform::Audio>().PlayMusic(kMusic);
    observer.AddListener([this](const BattleEvent& event) {
        const std::string_view sound = SoundFor(event.kind);
        if (!sound.empty())
            world_.Service<platform::Audio>().Play(sound);
    });
}

}  // namespace effects
