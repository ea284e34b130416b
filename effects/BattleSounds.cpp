/*
 * Turns battle events and button clicks into sounds for as long as the object lives, with the
 * music started first.
 */
#include "effects/BattleSounds.h"

#include "platform/audio/Audio.h"

namespace effects {

BattleSounds::BattleSounds(platform::World& world) : world_(world) {
    world_.Service<platform::Audio>().PlayMusic(kMusic);
    battle_ = BattleEvents::Of(world_).Subscribe([this](const BattleEvent& event) {
        const std::string_view sound = SoundFor(event.kind);
        // An empty name means that this kind of event has no sound.
        if (!sound.empty())
            world_.Service<platform::Audio>().Play(sound);
    });
    clicks_ = platform::EventChannel<platform::ButtonClicked>::Of(world_).Subscribe(
        [this](const platform::ButtonClicked&) { world_.Service<platform::Audio>().Play(kButtonSound); });
}

BattleSounds::~BattleSounds() {
    // Both listeners hold a bare this, so they must be gone before the object is.
    BattleEvents::Of(world_).Unsubscribe(battle_);
    platform::EventChannel<platform::ButtonClicked>::Of(world_).Unsubscribe(clicks_);
}

}  // namespace effects
