#pragma once
// Frame routines: C++20 coroutines that run on a component across frames.
//
//     Routine Character::CheckIsTargetAlive() {
//         while (true) {
//             ...
//             co_await NextFrame{};
//         }
//     }
//     followRoutine = StartRoutine(DoFollowTarget(target));
//
// The first step runs inside StartRoutine. Later steps run in the frame loop's routine phase, in
// the order the routines were started. A routine ends when it returns, when it is stopped (by
// handle, by StopAllRoutines, by hiding its object or destroying its component) or when an
// exception leaves it (logged as a warning). A stop issued from inside the routine's own step
// takes effect at its next suspension. Routines must not take reference parameters or be
// capturing lambdas: hold objects as Ref<T> and re-check them after each wait (the rules, with an
// example, are in docs/platform-core.md "Waiting in game code").

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/RoutineFrames.h"

namespace platform {

class Component;

struct NextFrame {};
struct WaitSeconds {
    float seconds;
};
// Resumes at the first frame in which the condition holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        enum class Wait { None, Frame, Seconds, Until };

        Wait wait = Wait::None;
        std::uint64_t afterFrame = 0;
        double wakeTime = 0;
        std::function<bool()> until;
        std::exception_ptr error;

        // Frames come from the routine frame lists (RoutineFrames.h), not straight from the heap.
        static void* operator new(std::size_t size) { return routine_frames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            routine_frames::Free(frame, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitUntil w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Names a started routine. Stale or empty handles are harmless to stop.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component* owner);
    bool IsRunning(const RoutineHandle& handle) const;
    std::size_t Count() const { return entries_.size(); }

    // Resumes every routine due in this frame, in start order.
    void RunDue();

private:
    struct Entry {
        std::uint64_t id;
        const Component* owner;
        Routine::Handle coroutine;
        bool stopped = false;
        bool running = false;
    };

    void Resume(Entry& entry);
    bool IsDue(const Entry& entry) const;
    void Collect();  // frees the frames of ended and stopped routines
    // The entry of a routine still held, or null. Entries are kept in start order, which is the
    // order of their ids, so this is a binary search.
    Entry* Find(std::uint64_t id) const;

    std::vector<std::unique_ptr<Entry>> entries_;
    // Entries of routines freed, kept for the next routines started; and the list Collect fills,
    // kept for its next call. So starting and ending routines allocates nothing once a fight has
    // seen its most routines at once.
    std::vector<std::unique_ptr<Entry>> spare_;
    std::vector<std::unique_ptr<Entry>> finished_;
    // Entries made so far. Each is in entries_ or spare_ (or, for a moment, finished_), so lists
    // with room for all of them never grow: room is taken when an entry is made, which allocates
    // anyway, not later when a frame ends more routines at once than any frame before it.
    std::size_t made_ = 0;
    std::uint64_t nextId_ = 1;
    int iterating_ = 0;
};

}  // namespace platform
