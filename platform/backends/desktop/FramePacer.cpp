/*
 * Keeps a schedule of slots one period apart, sleeping up to the next one and timing the gap
 * between calls.
 */
#include "platform/backends/desktop/FramePacer.h"

#include <thread>

namespace platform::desktop {

FramePacer::FramePacer(double framesPerSecond)
    : period_(
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))) {
}

void FramePacer::EndFrame(bool pace) {
    Clock::time_point now = Clock::now();
    // The first call, or one over a period late, restarts from now; a smaller delay keeps the
    // schedule.
    if (next_ == Clock::time_point{} || now > next_ + period_) {
        next_ = now + period_;
    } else {
        if (pace && now < next_) {
            std::this_thread::sleep_until(next_);
            now = Clock::now();
        }
        next_ += period_;
    }
    if (lastWait_ != Clock::time_point{})
        lastFrameSeconds_ = std::chrono::duration<double>(now - lastWait_).count();
    lastWait_ = now;
}

}  // namespace platform::desktop
