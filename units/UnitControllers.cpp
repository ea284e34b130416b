#include "units/UnitControllers.h"

#include "platform/navigation/components/NavigationAgent.h"
#include "units/Character.h"

void BaseIdleStateController::OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase>) {
    Character* unit = owner();
    damageSubscription_ = unit->TakeDamageEvent.Subscribe(
        [this](float amount, Character* sender) { OwnerOnTakeDamageEvent(amount, sender); });
}

std::shared_ptr<Tessark::StateMachine::ExitDataBase> BaseIdleStateController::OnExited() {
    if (Character* unit = owner())
        unit->TakeDamageEvent.Unsubscribe(damageSubscription_);
    damageSubscription_ = 0;
    return nullptr;
}

void BaseIdleStateController::OwnerOnTakeDamageEvent(float, Character* sender) {
    Character* unit = owner();
    if (unit == nullptr || sender == nullptr || unit->Agent.Get() == nullptr)
        return;
    platform::NavPath path;
    if (unit->Agent->CalculatePath(sender->Position(), path) != platform::NavPathStatus::Complete)
        return;
    target = platform::Ref<IAttackable>(static_cast<IAttackable*>(sender));
    unit->Fire(UnitTrigger::TargetFound);
}
