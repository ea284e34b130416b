#pragma once
// The navigation of one World: its NavWorld and the agent components riding it. After the
// frame's tasks it moves every agent and writes the agents' poses into their transforms.

#include <vector>

#include "platform/navigation/NavWorld.h"

namespace platform {

class World;
class NavigationAgent;

class NavigationSystem {
public:
    explicit NavigationSystem(World& world);
    ~NavigationSystem();
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    static NavigationSystem& Of(World& world);

    NavWorld& navWorld() { return nav_; }

    void Register(NavigationAgent& agent);
    void Unregister(NavigationAgent& agent);

    // Moves the agents by dt and writes their transforms (the frame loop calls this).
    void Step(float dt);

private:
    World& world_;
    NavWorld nav_;
    std::vector<NavigationAgent*> agents_;
    unsigned long long hook_ = 0;
};

}  // namespace platform
