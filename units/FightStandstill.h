#pragma once
// Whether the step's battle stands still: every unit in play waits in Idle with nothing found
// (nobody walks to a target, strikes, marches, gets down from a top or hangs in the hand). A
// fight like that never moves on by itself: an archer a rock hides from the last bomber, whose
// short detect range never brings it out, would wait with it for ever. After kSeekAfter of it the
// idle searches send their units to look for a foe (BaseIdleStateController), so the level comes
// to an end; in any other fight nothing changes.
//
// One per World (a per-world service). The battle watcher says when a step's battle is on;
// before (the start overlay) and after (the march, the result) the fight never counts as still.

#include <cstdint>

#include "platform/core/World.h"

class FightStandstill {
public:
    static FightStandstill& Of(platform::World& world) { return world.Service<FightStandstill>(); }

    // Seconds of a still fight after which idle units go looking for a foe.
    static constexpr float kSeekAfter = 5.0f;

    void SetBattleOn(bool on);

    // Whether the fight has stood still for kSeekAfter. Asked by the idle searches between
    // their passes; measured once a frame. While no search asks, some unit is busy, so a gap
    // between two asks starts the count again.
    bool LongStill(platform::World& world);

private:
    bool AnyUnitBusy(platform::World& world) const;

    bool battleOn_ = false;
    std::uint64_t lastFrame_ = 0;
    float lastLook_ = 0;
    float stillSince_ = 0;
    bool longStill_ = false;
};
