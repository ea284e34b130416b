#pragma once
// The unit's behaviour machine as the game configures it (states, triggers, the guarded
// any-state, entry and exit actions, controllers, the idle state's exit-data callback), and the
// cycle of nine triggers a fighting unit goes round: find, reach, lose and reach again, see the
// target die, be lifted and put down, march to the next step and arrive.
//
// The same cycle is driven through our machine (StateMachineBench.cpp) and, where Boost is
// installed, through a Boost.MSM machine (MsmUnitCycle.cpp). Both call the same work: the unit's
// actions and data callback are member functions the compiler may not inline (as a unit's are,
// in their own file), and its controllers are the same IStateController objects.

#include <cstddef>
#include <memory>
#include <string_view>

#include "statemachine/StateData.h"

namespace unit_cycle {

enum class State { Default, AnyState, Idle, Moving, Flying, Attack, Death, NextStepMoving, Hostage };
enum class Trigger {
    Init,
    TargetFound,
    TargetReached,
    TargetWentAway,
    GodStart,
    GodStop,
    TargetDie,
    Die,
    NextStepRequest,
    NextStepCompleted,
    HostageRequest,
    HostageRemove,
};

// Idle -> Moving -> Attack -> Moving -> Attack -> (any-state) Idle -> (any-state) Flying -> Idle
// -> (any-state) NextStepMoving -> Idle.
inline constexpr Trigger kCycle[] = {
    Trigger::TargetFound,   Trigger::TargetReached,   Trigger::TargetWentAway,
    Trigger::TargetReached, Trigger::TargetDie,       Trigger::GodStart,
    Trigger::GodStop,       Trigger::NextStepRequest, Trigger::NextStepCompleted,
};
inline constexpr std::size_t kCycleLength = sizeof(kCycle) / sizeof(kCycle[0]);

class CountingController final : public Tessark::StateMachine::IStateController {
public:
    [[gnu::noinline]] void OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase>) override {
        ++entered;
    }
    [[gnu::noinline]] std::shared_ptr<Tessark::StateMachine::ExitDataBase> OnExited() override {
        ++exited;
        return nullptr;
    }
    int entered = 0;
    int exited = 0;
};

// What the unit's states do when entered and left.
struct UnitWork {
    [[gnu::noinline]] void DropTarget() { ++actions; }
    [[gnu::noinline]] void Lift() { ++actions; }
    [[gnu::noinline]] void PutDown() { ++actions; }
    [[gnu::noinline]] void ClearTarget() { ++actions; }
    [[gnu::noinline]] void ClearHostageFlag() { ++actions; }
    [[gnu::noinline]] void Die() { ++actions; }
    [[gnu::noinline]] void AdoptFoundTarget() { ++dataCallbacks; }

    CountingController hostage;
    CountingController idle;
    CountingController moving;
    CountingController attack;
    int actions = 0;
    int dataCallbacks = 0;
};

constexpr std::string_view ToString(State s) {
    constexpr std::string_view names[] = {"Default", "AnyState", "Idle",           "Moving", "Flying",
                                          "Attack",  "Death",    "NextStepMoving", "Hostage"};
    return names[static_cast<int>(s)];
}
constexpr std::string_view ToString(Trigger t) {
    constexpr std::string_view names[] = {
        "Init",           "TargetFound",  "TargetReached", "TargetWentAway",  "GodStart",
        "GodStop",        "TargetDie",    "Die",           "NextStepRequest", "NextStepCompleted",
        "HostageRequest", "HostageRemove"};
    return names[static_cast<int>(t)];
}

}  // namespace unit_cycle
