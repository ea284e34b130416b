#pragma once
// SIGINT, SIGTERM and SIGHUP ask a headless run to stop at the next frame instead of killing it
// mid-attempt: the attempt under way is reported as stopped, the store and the analytics file are
// closed as on any end, and the run exits as a shell expects of a program stopped by that signal
// (128 + its number: 130, 143, 129). A second signal of the kind ends the program at once; a
// signal the run was started ignoring stays ignored.

#include <csignal>

namespace app {

class StopSignals {
public:
    StopSignals();  // installs the handlers; the ones before come back when this goes
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, or 0.
    static int Received();
    // The exit status for a run stopped by Received() (0 when none came).
    static int ExitStatus();

private:
    struct sigaction before_[3];
};

}  // namespace app
