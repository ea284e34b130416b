#pragma once
// Async tasks: C++20 coroutines resumed by the frame loop's task phase.
//
//     Task SceneLoader::WaitLoaded(std::shared_ptr<LoadState> state) {
//         WaitWhile loading([state] { return !state->done; }, state->cancel.Token());
//         if (!co_await loading) co_return;  // cancelled
//         ...
//     }
//
// Game code does not use Delay and WaitWhile directly: it waits through OwnerWait (OwnerWait.h),
// which ties the wait to the component the task works for.
//
// A task starts at once and runs inside the call until its first wait. Waits (Delay, WaitWhile)
// are checked first at the next frame update, never inside the call that starts them, in the
// order they were registered; a wait returns true when it completed and false when its token was
// cancelled. A Task object may be dropped: the task runs on and the host frees it when it ends.
// Awaiting a task (co_await task) resumes when it ends and rethrows its error. An error that
// leaves a task nobody awaits goes to the unhandled-error handler, which logs it by default.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Cancellation.h"
#include "platform/core/Coroutine.h"

namespace platform {

class TaskScheduler;

class Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
        bool detached = false;
        bool observed = false;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool IsValid() const { return static_cast<bool>(handle_); }
    bool IsCompleted() const { return !handle_ || handle_.done(); }

    // A task that is already complete.
    static Task Completed();

    bool await_ready() const noexcept { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
    }
    void await_resume();

private:
    explicit Task(Handle h) : handle_(h) {}
    void Detach();
    Handle handle_;
};

// Waits `milliseconds` of game time; false when cancelled first.
struct Delay {
    Delay(int milliseconds, CancellationToken token = {})
        : milliseconds(milliseconds), token(std::move(token)) {}
    int milliseconds;
    CancellationToken token;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    bool await_resume();

    bool completed_ = false;
    std::exception_ptr error_;
};

// Waits for as long as the condition holds, checked once per frame update; false when cancelled.
struct WaitWhile {
    WaitWhile(std::function<bool()> condition, CancellationToken token = {})
        : condition(std::move(condition)), token(std::move(token)) {}
    std::function<bool()> condition;
    CancellationToken token;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    bool await_resume();

    bool completed_ = false;
    std::exception_ptr error_;
};

// Ends when every task has ended; rethrows the first error, after all have ended.
Task WhenAll(std::vector<Task> tasks);

class TaskScheduler {
public:
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    // Checks the waits registered before this pass, in registration order, and resumes the due.
    void RunDue();
    std::size_t PendingWaits() const { return waits_.size(); }

    void SetUnhandledErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }
    void ReportUnhandled(std::exception_ptr error);

    // The scheduler of the current world.
    static TaskScheduler& Current();
    static void SetCurrent(TaskScheduler* scheduler);

private:
    friend struct Delay;
    friend struct WaitWhile;
    friend struct Task::promise_type::FinalAwaiter;

    struct Wait {
        std::coroutine_handle<> coroutine;
        double wakeTime;                         // for delays
        const std::function<bool()>* condition;  // for wait-while, else nullptr
        CancellationToken token;
        bool* completed;
        std::exception_ptr* error;
        std::uint64_t registeredFrame;
    };

    friend class Task;

    void Register(Wait wait);
    void FreeFinished();
    void AdoptDetached(std::coroutine_handle<> frame) { detached_.push_back(frame); }
    void ForgetDetached(std::coroutine_handle<> frame);

    std::vector<Wait> waits_;
    // Frames of tasks that ended with nobody holding them, freed after the resume loop.
    std::vector<std::coroutine_handle<>> finished_;
    // Running tasks that nobody holds; the scheduler frees them if it is torn down first.
    std::vector<std::coroutine_handle<>> detached_;
    ErrorHandler onError_;
    int resuming_ = 0;
};

}  // namespace platform
