#pragma once
// The Moving behaviour: the unit's navigator already follows the target; this only watches, once
// per frame, for the target to come within attack range and then sends the unit on to Attack.

#include <memory>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "statemachine/StateData.h"

class Character;

class MovingStateController final : public Tessark::StateMachine::IStateController {
public:
    explicit MovingStateController(Character& owner);

    platform::Ref<Character> owner;
    // The watch last started; still set after it ended or was stopped.
    platform::RoutineHandle lookingForReachRoutine;

    // Starts the watch; its first check runs inside this call.
    void OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase> data) override;
    std::shared_ptr<Tessark::StateMachine::ExitDataBase> OnExited() override;

    platform::Routine LookingForTargetReach();
};
