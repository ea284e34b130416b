/*
 * Gives the name of the sound for each kind of battle event, or an empty view when the event is
 * silent.
 */
#include "effects/BattleEvents.h"

namespace effects {

std::string_view SoundFor(BattleEventKind kind) {
    switch (kind) {
        case BattleEventKind::Lift:
            return "lift";
        case BattleEventKind::Drop:
            return "drop";
        case BattleEventKind::SwordHit:
            return "sword_hit";
        case BattleEventKind::BowShot:
            return "bow_shot";
        case BattleEventKind::ArrowHit:
            return "arrow_hit";
        case BattleEventKind::Explosion:
            return "explosion";
        case BattleEventKind::UnitDeath:
            return "unit_death";
        case BattleEventKind::HostageFreed:
            return "hostage_freed";
        case BattleEventKind::Win:
            return "win";
        case BattleEventKind::Lose:
            return "lose";
        // The silent kinds are listed instead of using a default label, so a compiler can warn
        // when a new kind is not handled.
        case BattleEventKind::StepStarted:
        case BattleEventKind::StepCleared:
        case BattleEventKind::LastKill:
            return "";
    }
    // Reached only by a value that is none of the listed kinds.
    return "";
}

}  // namespace effects
