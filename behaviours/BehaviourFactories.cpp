/*
 * Puts creators for the moving and hostage controllers into the installed UnitControllerFactories,
 * so code that calls them needs only the IStateController interface. Each call makes a new
 * controller for the given unit.
 */
#include "behaviours/HostageStateController.h"
#include "behaviours/MovingStateController.h"
#include "behaviours/RegisterBehaviours.h"
#include "units/Character.h"

void InstallBehaviourFactories() {
    UnitControllerFactories& factories = UnitControllerFactories::Installed();
    factories.makeMoving = [](Character& unit) -> std::unique_ptr<Tessark::StateMachine::IStateController> {
        return std::make_unique<MovingStateController>(unit);
    };
    factories.makeHostage = [](Character& unit) -> std::unique_ptr<Tessark::StateMachine::IStateController> {
        return std::make_unique<HostageStateController>(unit);
    };
}
