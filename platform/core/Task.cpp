/*
 * Carries tasks from their first wait to the freeing of their frames. A co_await on Delay or
 * WaitWhile registers a Wait with the current scheduler; RunDue tests it in later frames and
 * resumes the coroutine, which reads the outcome in await_resume. When a task ends, FinalAwaiter
 * resumes the coroutine awaiting it or, if the task was let go, queues its frame for FreeFinished.
 * A Task object owns its frame until Detach passes an unfinished one to the scheduler.
 */
#include "platform/core/Task.h"

#include <algorithm>

#include "platform/core/ErrorText.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

// Slack for rounding in the summed clock: a delay due at 1.0 s already resumes at 0.9999999995.
constexpr double kTimeEpsilon = 1e-9;
TaskScheduler* g_current = nullptr;

}  // namespace

// --- Task --------------------------------------------------------------------------------------

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation)
        return p.continuation;
    // A task still held by its Task object skips this: its frame and error stay for a later
    // co_await or Detach.
    if (p.detached) {
        TaskScheduler& scheduler = TaskScheduler::Current();
        scheduler.ForgetDetached(h);
        if (p.error)
            scheduler.ReportUnhandled(p.error);
        scheduler.finished_.push_back(h);
    }
    return std::noop_coroutine();
}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        Detach();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Task::~Task() {
    Detach();
}

void Task::Detach() {
    if (!handle_)
        return;
    auto h = std::exchange(handle_, {});
    promise_type& p = h.promise();
    if (h.done()) {
        // An error already rethrown by await_resume counts as observed and is not reported a
        // second time.
        if (p.error && !p.observed)
            TaskScheduler::Current().ReportUnhandled(p.error);
        h.destroy();
        return;
    }
    // Still waiting: it runs on by itself. Whoever awaited it is gone, so it resumes nobody.
    p.continuation = {};
    p.detached = true;
    TaskScheduler::Current().AdoptDetached(h);
}

void Task::await_resume() {
    promise_type& p = handle_.promise();
    p.observed = true;
    if (p.error)
        std::rethrow_exception(p.error);
}

Task Task::Completed() {
    co_return;
}

Task WhenAll(std::vector<Task> tasks) {
    std::exception_ptr first;
    for (Task& task : tasks) {
        // Caught per task, so one failure does not cut short the waiting for the rest. The error
        // kept is the first in list order, not in time: if the second task fails before the first,
        // the first task's error is rethrown.
        try {
            co_await task;
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

// --- waits -------------------------------------------------------------------------------------

void Delay::await_suspend(std::coroutine_handle<> h) {
    const double wake = Time::timeAsDouble() + milliseconds / 1000.0;
    // The scheduler gets pointers to completed_ and error_, so this Delay must stay in place until
    // the coroutine resumes.
    TaskScheduler::Current().Register({h, wake, nullptr, token, &completed_, &error_, Time::frameCount()});
}

bool Delay::await_resume() {
    if (error_)
        std::rethrow_exception(error_);
    return completed_;
}

void WaitWhile::await_suspend(std::coroutine_handle<> h) {
    TaskScheduler::Current().Register({h, 0, &condition, token, &completed_, &error_, Time::frameCount()});
}

bool WaitWhile::await_resume() {
    if (error_)
        std::rethrow_exception(error_);
    return completed_;
}

// --- scheduler ---------------------------------------------------------------------------------

TaskScheduler::TaskScheduler() {
    onError_ = [](std::exception_ptr error) {
        Log::Warning("Unhandled task error: " + DescribeError(error));
    };
}

TaskScheduler::~TaskScheduler() {
    // Free the tasks nobody holds. Destroying one frees the tasks it was awaiting (their Task
    // objects live in its frame), which join detached_ as they are let go; repeat until none.
    TaskScheduler* const outer = g_current == this ? nullptr : g_current;
    // Made current so that Task objects destroyed inside these frames hand their unfinished tasks
    // to this detached_ and not to another scheduler's.
    g_current = this;
    while (!detached_.empty()) {
        auto frame = detached_.back();
        detached_.pop_back();
        frame.destroy();
    }
    FreeFinished();
    g_current = outer;  // an enclosing world's scheduler stays current
}

TaskScheduler& TaskScheduler::Current() {
    if (g_current == nullptr) {
        static TaskScheduler fallback;  // used only before any world exists
        return fallback;
    }
    return *g_current;
}

void TaskScheduler::SetCurrent(TaskScheduler* scheduler) {
    g_current = scheduler;
}

void TaskScheduler::Register(Wait wait) {
    waits_.push_back(std::move(wait));
}

void TaskScheduler::ForgetDetached(std::coroutine_handle<> frame) {
    auto it = std::find(detached_.begin(), detached_.end(), frame);
    if (it != detached_.end())
        detached_.erase(it);
}

void TaskScheduler::ReportUnhandled(std::exception_ptr error) {
    if (onError_)
        onError_(error);
}

void TaskScheduler::RunDue() {
    const std::uint64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    // A wait registered during this pass (by a task resumed here) is checked next frame.
    std::vector<Wait> pending;
    pending.swap(waits_);
    std::vector<Wait> kept;
    // Counts nested passes: if a resumed task calls RunDue itself, only the outermost pass frees
    // frames.
    ++resuming_;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Wait& w = pending[i];
        bool resume = false;
        // A wait registered in frame 7, even before this pass, is first tested in frame 8.
        // Cancellation is tested ahead of the condition and the time, so a cancelled wait returns
        // false even when it is also due.
        if (w.registeredFrame >= frame) {
            resume = false;
        } else if (w.token.IsCancellationRequested()) {
            *w.completed = false;
            resume = true;
        } else if (w.condition != nullptr) {
            // An exception from the condition is stored for the waiting task, where await_resume
            // rethrows it, and does not leave this loop.
            try {
                if (!(*w.condition)()) {
                    *w.completed = true;
                    resume = true;
                }
            } catch (...) {
                *w.error = std::current_exception();
                resume = true;
            }
        } else if (now + kTimeEpsilon >= w.wakeTime) {
            *w.completed = true;
            resume = true;
        }
        if (resume) {
            w.coroutine.resume();
        } else {
            kept.push_back(std::move(w));
        }
    }
    --resuming_;
    // Registration order: the waits kept from before this pass, then those registered during it.
    for (Wait& w : waits_)
        kept.push_back(std::move(w));
    waits_ = std::move(kept);
    if (resuming_ == 0)
        FreeFinished();
}

void TaskScheduler::FreeFinished() {
    while (!finished_.empty()) {
        // The batch is moved out first, so a frame queued while these are destroyed lands in the
        // emptied list and the outer loop picks it up.
        auto frames = std::move(finished_);
        finished_.clear();
        for (auto f : frames)
            f.destroy();
    }
}

}  // namespace platform
