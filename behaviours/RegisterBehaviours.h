#pragma once
// Wiring the unit behaviours into the game:
//   RegisterBehaviourComponents(registry)  the controller and bullet types scene files may name;
//   InstallBehaviourFactories()            makes every unit build its Moving and Hostage
//                                          controllers from this library (call before the first
//                                          Character::Init);
//   RegisterBehaviours(registry)           both.

#include "behaviours/Bullet.h"
#include "behaviours/KamikadzeAttackState.h"
#include "behaviours/MeleeAttackStateController.h"
#include "behaviours/MeleeIdleStateController.h"
#include "behaviours/RangeAttackStateController.h"
#include "behaviours/RangeIdleStateController.h"
#include "platform/scenes/ComponentRegistry.h"

inline void RegisterBehaviourComponents(platform::ComponentRegistry& registry) {
    registry.Register<MeleeIdleStateController>();
    registry.Register<RangeIdleStateController>();
    registry.Register<MeleeAttackStateController>();
    registry.Register<RangeAttackStateController>();
    registry.Register<KamikadzeAttackState>();
    registry.Register<Bullet>();
}

// Sets UnitControllerFactories::Installed() to make MovingStateController and
// HostageStateController for each unit. Installing again is harmless.
void InstallBehaviourFactories();

inline void RegisterBehaviours(platform::ComponentRegistry& registry) {
    RegisterBehaviourComponents(registry);
    InstallBehaviourFactories();
}
