/*
 * Times a still fight by pushing a start time up to now whenever the stillness breaks, and reports
 * true once that start lies kSeekAfter back.
 */
#include "units/FightStandstill.h"

#include "platform/core/Time.h"
#include "units/Character.h"
#include "units/UnitControllers.h"
#include "units/UnitRoster.h"

namespace {

// Longer than the slowest search's interval: a gap this long between two asks means no unit was
// searching for a while.
constexpr float kLongestAskGap = 0.3f;

}  // namespace

void FightStandstill::SetBattleOn(bool on) {
    battleOn_ = on;
    // Zero stands for no earlier ask, so the next one starts a new count and stillSince_ needs no
    // reset here.
    lastFrame_ = 0;
    longStill_ = false;
}

bool FightStandstill::LongStill(platform::World& world) {
    const std::uint64_t frame = platform::Time::frameCount();
    if (frame == lastFrame_)
        return longStill_;
    const float now = platform::Time::time();
    const bool askedLately = lastFrame_ != 0 && now - lastLook_ <= kLongestAskGap;
    lastFrame_ = frame;
    lastLook_ = now;
    // With asks every 0.2 s from 10.0 and nobody busy, the start stays at 10.0 and the answer
    // turns true at 15.0; a gap of 0.4 s moves it up.
    if (!battleOn_ || !askedLately || AnyUnitBusy(world))
        stillSince_ = now;
    longStill_ = now - stillSince_ >= kSeekAfter;
    return longStill_;
}

bool FightStandstill::AnyUnitBusy(platform::World& world) const {
    for (const platform::Ref<Character>& entry : UnitRoster::Of(world).InPlay()) {
        const Character* unit = entry.Get();
        if (unit == nullptr)
            continue;
        switch (unit->CurrentState()) {
            case UnitState::Idle: {
                const BaseIdleStateController* idle = unit->idleState.Get();
                if (unit->IsAlive() && idle != nullptr && idle->GettingDown())
                    return true;
                break;
            }
            case UnitState::Default:
            case UnitState::Death:
            case UnitState::Hostage:
                break;
            // Counts without the IsAlive test, because a carried unit reads as not alive.
            case UnitState::Flying:
                return true;
            default:
                if (unit->IsAlive())
                    return true;
        }
    }
    return false;
}
