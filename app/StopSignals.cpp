#include "app/StopSignals.h"

namespace app {
namespace {

constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t received = 0;

extern "C" void RememberStop(int signal) {
    received = signal;
}

}  // namespace

StopSignals::StopSignals() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = RememberStop;
    sigemptyset(&action.sa_mask);
    // Once handled, the signal's default comes back: a second Ctrl+C ends a run that does not stop.
    action.sa_flags = SA_RESETHAND;
    for (int i = 0; i < 3; ++i) {
        sigaction(kSignals[i], nullptr, &before_[i]);
        // A signal ignored by whoever started the run stays ignored: nohup's SIGHUP, the SIGINT of a
        // job started in the background of a script.
        if (before_[i].sa_handler != SIG_IGN)
            sigaction(kSignals[i], &action, nullptr);
    }
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &before_[i], nullptr);
}

int StopSignals::Received() {
    return received;
}

int StopSignals::ExitStatus() {
    return received == 0 ? 0 : 128 + received;
}

}  // namespace app
