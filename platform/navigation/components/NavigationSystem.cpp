/*
 * Steps one world's navigation from a frame hook: it syncs enabled states, updates the NavWorld,
 * then writes poses back to the agents' transforms.
 */
#include "platform/navigation/components/NavigationSystem.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/navigation/components/NavigationAgent.h"

namespace platform {

NavigationSystem::NavigationSystem(World& world) : world_(world) {
    hook_ = world_.AddHook(FramePhase::AfterTasks, [this] { Step(world_.clock().deltaTime); });
}

NavigationSystem::~NavigationSystem() {
    // The hook's lambda holds `this`, so it must go before the object does.
    world_.RemoveHook(hook_);
    for (NavigationAgent* agent : agents_)
        agent->system_ = nullptr;
}

NavigationSystem& NavigationSystem::Of(World& world) {
    return world.Service<NavigationSystem>();
}

void NavigationSystem::Register(NavigationAgent& agent) {
    agents_.push_back(&agent);
}

void NavigationSystem::Unregister(NavigationAgent& agent) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavigationSystem::Step(float dt) {
    // Runs before Update, so hidden agents don't move this frame and newly shown ones start from
    // their transforms.
    for (NavigationAgent* agent : agents_)
        agent->SyncEnabled();
    nav_.Update(dt);
    for (NavigationAgent* agent : agents_) {
        if (agent->agentEnabled_)
            agent->WriteTransform();
    }
}

}  // namespace platform
