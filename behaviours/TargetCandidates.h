#pragma once
// What both target searches ask of a unit before measuring it.

#include "units/UnitState.h"

namespace target_candidates {

// A unit being carried, still waiting as a hostage, or not yet woken is never a target.
constexpr bool IsInPlayState(UnitState state) {
    return state != UnitState::Flying && state != UnitState::Hostage && state != UnitState::Default;
}

}  // namespace target_candidates
