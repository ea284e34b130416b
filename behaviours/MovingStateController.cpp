#include "behaviours/MovingStateController.h"

#include "platform/core/World.h"
#include "units/Character.h"

MovingStateController::MovingStateController(Character& unit) : owner(unit) {}

void MovingStateController::OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase>) {
    if (Character* unit = owner.Get())
        lookingForReachRoutine = unit->StartRoutine(LookingForTargetReach());
}

std::shared_ptr<Tessark::StateMachine::ExitDataBase> MovingStateController::OnExited() {
    if (Character* unit = owner.Get(); unit != nullptr && lookingForReachRoutine)
        unit->StopRoutine(lookingForReachRoutine);
    return nullptr;
}

platform::Routine MovingStateController::LookingForTargetReach() {
    // The routine runs on the owner, which owns this controller: both go together.
    while (true) {
        Character* unit = owner.Get();
        if (unit == nullptr)
            co_return;
        if (unit->IsTargetInRangeOfAttack()) {
            unit->Fire(UnitTrigger::TargetReached);
            co_return;
        }
        co_await platform::NextFrame{};
    }
}
