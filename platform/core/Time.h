#pragma once
// The frame clock. Time moves only when the frame loop steps it (World::Step); the simulation
// never reads the wall clock, so a recorded input replays to the same result.

#include <cstdint>

namespace platform {

struct FrameClock {
    double time = 0;               // seconds of game time since start
    float deltaTime = 0;           // seconds of the current frame
    std::uint64_t frameCount = 0;  // frames stepped so far; the first frame is 1

    void Advance(float dt) {
        deltaTime = dt;
        time += static_cast<double>(dt);
        ++frameCount;
    }
};

// Static view of the current world's clock, the way game code reads it.
class Time {
public:
    static float time() { return static_cast<float>(Clock().time); }
    static double timeAsDouble() { return Clock().time; }
    static float deltaTime() { return Clock().deltaTime; }
    static std::uint64_t frameCount() { return Clock().frameCount; }

    // The clock that Time reads; the world sets its own while it is current.
    static void SetClock(const FrameClock* clock) { current_ = clock; }

private:
    static const FrameClock& Clock() {
        static const FrameClock stopped;
        return current_ != nullptr ? *current_ : stopped;
    }
    static inline const FrameClock* current_ = nullptr;
};

}  // namespace platform
