/*
 * Wraps a Delay or a WaitWhile and combines its result with the owner's liveness and an optional
 * second token.
 */
#include "platform/core/OwnerWait.h"

#include <utility>

namespace platform {

OwnerWait::OwnerWait(Component& owner, int milliseconds)
    : owner_(owner), wait_(std::in_place_type<Delay>, milliseconds, owner.DestroyCancellationToken()) {}

// The token is copied into also_ before the lambda takes it by move, which relies on also_ being
// declared ahead of wait_.
OwnerWait::OwnerWait(Component& owner, std::function<bool()> condition, CancellationToken alsoCancelledBy)
    : owner_(owner),
      also_(alsoCancelledBy),
      wait_(
          std::in_place_type<WaitWhile>,
          // A cancelled second token ends the wait at the same check the owner's token would.
          [condition = std::move(condition), also = std::move(alsoCancelledBy)] {
              return !also.IsCancellationRequested() && condition();
          },
          owner.DestroyCancellationToken()) {}

void OwnerWait::await_suspend(std::coroutine_handle<> h) {
    std::visit([h](auto& wait) { wait.await_suspend(h); }, wait_);
}

bool OwnerWait::await_resume() {
    const bool completed = std::visit([](auto& wait) { return wait.await_resume(); }, wait_);
    // Cancelling the second token makes the inner condition false, which looks like normal
    // completion, so the token is checked again here.
    return completed && !also_.IsCancellationRequested() && owner_;
}

}  // namespace platform
