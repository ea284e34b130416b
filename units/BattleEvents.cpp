/*
 * Turns a battle event's kind into the name of its enumerator, for text output.
 */
#include "units/BattleEvents.h"

// The views point at string literals, so they stay valid for the whole run.
std::string_view ToString(BattleEventKind kind) {
    // Without a default case a compiler can warn when a new kind has no name here.
    switch (kind) {
        case BattleEventKind::Lift:
            return "Lift";
        case BattleEventKind::Drop:
            return "Drop";
        case BattleEventKind::SwordHit:
            return "SwordHit";
        case BattleEventKind::BowShot:
            return "BowShot";
        case BattleEventKind::ArrowHit:
            return "ArrowHit";
        case BattleEventKind::Explosion:
            return "Explosion";
        case BattleEventKind::UnitDeath:
            return "UnitDeath";
        case BattleEventKind::HostageFreed:
            return "HostageFreed";
        case BattleEventKind::StepStarted:
            return "StepStarted";
        case BattleEventKind::StepCleared:
            return "StepCleared";
        case BattleEventKind::LastKill:
            return "LastKill";
        case BattleEventKind::Win:
            return "Win";
        case BattleEventKind::Lose:
            return "Lose";
    }
    // Reached only by a value outside the enumerators, such as a bad cast.
    return "?";
}
