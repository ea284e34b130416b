#pragma once
// Keeps the window at no more than a set number of frames per wall-clock second. With vsync the
// swap already waits and the pacer rarely sleeps; without it (or on a display faster than 60 Hz,
// or a driver that accepts vsync and ignores it) the pacer sleeps out the rest of each frame.
// The simulation never reads this clock: it steps a fixed 1/60 s of game time per frame.

#include <chrono>

namespace platform::desktop {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(double framesPerSecond = 60);

    // Call once per presented frame. With `pace`, sleeps until the frame's slot is over; a frame
    // that ran late starts the schedule afresh instead of rushing the next ones to catch up.
    void EndFrame(bool pace);

    // Wall-clock seconds between the last two EndFrame() calls (the overlay's frame time).
    double LastFrameSeconds() const { return lastFrameSeconds_; }

private:
    Clock::duration period_;
    Clock::time_point next_{};
    Clock::time_point lastWait_{};
    double lastFrameSeconds_ = 0;
};

}  // namespace platform::desktop
