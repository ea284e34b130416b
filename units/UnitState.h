/*
 * Gives the states and triggers of a unit's behaviour machine fixed numbers and matching names.
 * The numbers double as indexes into the name tables, which ToString and the EnumNames entry for
 * UnitState read.
 */
#pragma once
// The states and triggers of a unit's behaviour machine.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Archive.h"

// The values run from 0 without gaps because they index kUnitStateNames: Attack is 5, and index 5
// holds "Attack". A new state needs the next number and its name at the same place.
enum class UnitState : std::int32_t {
    Default = 0,
    AnyState = 1,
    Idle = 2,
    Moving = 3,
    Flying = 4,
    Attack = 5,
    Death = 6,
    NextStepMoving = 7,
    Hostage = 8,
};

enum class UnitTrigger : std::int32_t {
    Init = 0,
    TargetFound = 1,
    TargetReached = 2,
    TargetWentAway = 3,
    GodStart = 4,
    GodStop = 5,
    TargetDie = 6,
    Die = 7,
    NextStepRequest = 8,
    NextStepCompleted = 9,
    HostageRequest = 10,
    HostageRemove = 11,
    // No point from which the target could be attacked can be walked to: back to Idle.
    TargetUnreachable = 12,
};

// The size is written out, so a forgotten name still compiles: the names after it move down one
// place and the last becomes empty. Change enum, size and names together.
inline constexpr std::array<std::string_view, 9> kUnitStateNames{
    "Default", "AnyState", "Idle", "Moving", "Flying", "Attack", "Death", "NextStepMoving", "Hostage"};
inline constexpr std::array<std::string_view, 13> kUnitTriggerNames{"Init",
                                                                    "TargetFound",
                                                                    "TargetReached",
                                                                    "TargetWentAway",
                                                                    "GodStart",
                                                                    "GodStop",
                                                                    "TargetDie",
                                                                    "Die",
                                                                    "NextStepRequest",
                                                                    "NextStepCompleted",
                                                                    "HostageRequest",
                                                                    "HostageRemove",
                                                                    "TargetUnreachable"};

// A value outside the table gives "?" instead of reading past its end. So does a negative one,
// since the cast turns -1 into the largest std::size_t.
constexpr std::string_view ToString(UnitState s) {
    const auto i = static_cast<std::size_t>(s);
    return i < kUnitStateNames.size() ? kUnitStateNames[i] : "?";
}
constexpr std::string_view ToString(UnitTrigger t) {
    const auto i = static_cast<std::size_t>(t);
    return i < kUnitTriggerNames.size() ? kUnitTriggerNames[i] : "?";
}

// Shares the table with ToString, so both give a state the same name.
template <>
struct platform::EnumNames<UnitState> {
    static constexpr auto names = kUnitStateNames;
};
