#pragma once
// The one way an async task waits: on behalf of the component it works for. The wait always
// carries the owner's destroy token, and co_await answers whether the task may go on: true when
// the wait completed and the owner still lives, false when it was cancelled or the owner is gone.
//
//     Task GameRoot::ShowWinAfterDelay() {
//         platform::OwnerWait delay(*this, DelayBeforeResultWindowMs());
//         if (!co_await delay)
//             co_return;  // the root is gone: touch neither it nor anything it held
//         ...
//     }
//
// Keep the awaiter a named local (GCC 12 mishandles temporaries with destructors inside
// co_await). A task that also ends with something else, such as a state's exit, passes that
// token too. Frame routines need none of this: the scheduler stops them with their component.

#include <functional>
#include <variant>

#include "platform/core/Cancellation.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace platform {

class OwnerWait {
public:
    // Waits `milliseconds` of game time.
    OwnerWait(Component& owner, int milliseconds);
    // Waits for as long as `condition` holds (checked once per frame update); `alsoCancelledBy`
    // ends it early too, as the owner's destruction does.
    OwnerWait(Component& owner, std::function<bool()> condition, CancellationToken alsoCancelledBy = {});
    OwnerWait(const OwnerWait&) = delete;
    OwnerWait& operator=(const OwnerWait&) = delete;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    bool await_resume();

private:
    Ref<Component> owner_;
    CancellationToken also_;
    std::variant<Delay, WaitWhile> wait_;
};

}  // namespace platform
