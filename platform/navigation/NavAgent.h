#pragma once
// Plain values that name and tune a navigation agent of a NavWorld.

#include <cstdint>

namespace platform {

// A slot in the world's agent table plus the generation of the agent that held it, so a handle
// kept after its agent was removed reads as none and using it does nothing.
struct NavAgentHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: never an agent
    bool operator==(const NavAgentHandle&) const = default;
    explicit operator bool() const { return generation != 0; }
};

struct NavAgentParams {
    float speed = 3.5f;             // top walking speed, units per second
    float angularSpeed = 120.0f;    // how fast the facing turns towards the velocity, degrees per second
    float acceleration = 8.0f;      // units per second squared, speeding up and braking
    float stoppingDistance = 0.0f;  // the agent stops once its remaining distance is at most this
    float radius = 0.5f;            // for keeping agents apart
    float height = 2.0f;
};

}  // namespace platform
