#pragma once
// The sound of each battle event (units/BattleEvents.h) and of an interface click.

#include <string_view>

#include "units/BattleEvents.h"

namespace effects {

// The sound each event plays; empty for events that have none of their own.
std::string_view SoundFor(BattleEventKind kind);

// The sound of a button's click.
inline constexpr std::string_view kButtonSound = "button";

}  // namespace effects
