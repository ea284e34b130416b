#pragma once
// The units in play in the current step, in the game root's fixed order: the one list of them.
// The game root replaces it as a whole (at level start and at each step) and reads it through
// GameRoot::Characters(); the unit behaviours (target searches, the explosion, the hostage's
// rescue watch) read it here without depending on the game flow.
//
//     for (const platform::Ref<Character>& unit : UnitRoster::Of(world()).InPlay()) ...
//
// One roster per World (a per-world service): a new level's world starts with an empty one.

#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"

class Character;

class UnitRoster {
public:
    static UnitRoster& Of(platform::World& world) { return world.Service<UnitRoster>(); }

    // Written as a whole by the game root; never has elements removed while a step is fought, so
    // a dead unit stays in it (read IsAlive).
    std::vector<platform::Ref<Character>> Characters;

    const std::vector<platform::Ref<Character>>& InPlay() const { return Characters; }
};
