#pragma once
// What happens in a battle that the player should see and hear, raised by the code where it
// happens into the world's one battle channel: the hand lifting or putting down a hero, a hit
// (in Character::Hit, of the kind of its sender's attack), an arrow leaving a bow, a bomber's
// blast (once, with its reach), a death, a freed hostage, and the game root's step, win and loss.
// The effects, the sounds, the interface and the lab's checks subscribe; they hear each frame's
// events at its end (platform/core/EventChannel.h), so listening changes nothing in the battle.
//
//     BattleEvents::Of(world).Subscribe([](const BattleEvent& e) { ... });
//     RaiseBattleEvent(world(), {BattleEventKind::Drop, landing, &unit});

#include <string_view>

#include "platform/core/EventChannel.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class Character;

enum class BattleEventKind {
    Lift,          // the hand picked a hero up
    Drop,          // the hand put it down (position: where it landed)
    SwordHit,      // a melee strike landed (amount: the damage)
    BowShot,       // an arrow left a bow (position: where it starts; unit: the archer)
    ArrowHit,      // an arrow struck (amount: the damage)
    Explosion,     // a bomber blew up (position: its centre, radius: its reach; unit: the bomber)
    UnitDeath,     // a unit died
    HostageFreed,  // a hostage was freed and joins the heroes
    StepStarted,   // the units of a step are in play (step: its index; 0 at the level's start)
    StepCleared,   // a step was cleared and the heroes march on (step: the index of the next)
    LastKill,      // the level's last enemy fell (raised just before Win)
    Win,           // the last step is cleared
    Lose,          // every hero is dead
};

std::string_view ToString(BattleEventKind kind);

struct BattleEvent {
    BattleEventKind kind;
    platform::Vector3 position{0, 0, 0};
    // The unit concerned: the one lifted, put down, hit, killed or freed; the archer or the bomber.
    platform::Ref<Character> unit;
    float amount = 0;  // damage of a hit
    float radius = 0;  // reach of an explosion
    int step = 0;      // the step started
};

using BattleEvents = platform::EventChannel<BattleEvent>;

inline void RaiseBattleEvent(platform::World& world, const BattleEvent& event) {
    BattleEvents::Of(world).Raise(event);
}
