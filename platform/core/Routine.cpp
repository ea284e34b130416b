/*
 * Runs coroutines that suspend and go on in later frames. A co_await stores what it waits for in
 * the promise; RunDue, which World::Step calls once a frame, reads it through IsDue and resumes
 * the routines that are due. Find relies on entries_ being sorted by id, which holds because Start
 * appends entries with rising ids. While iterating_ is above zero a stop only marks its entry, and
 * the outermost Start or RunDue then lets Collect free the frames.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <string>

#include "platform/core/ErrorText.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

// Small tolerance so a wait of N seconds at a fixed step ends on the frame whose clock reaches
// N, despite the rounding of repeated additions.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    afterFrame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = Wait::Seconds;
    afterFrame = Time::frameCount();
    // The wake time is fixed at the suspension: 0.5 s awaited at time 2.0 gives 2.5. A wait of
    // zero seconds still lasts until the next frame, because IsDue tests afterFrame first.
    wakeTime = Time::timeAsDouble() + static_cast<double>(w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    afterFrame = Time::frameCount();
    until = std::move(w.condition);
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    // Without this test a self-move would destroy the frame and keep a handle to it.
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    // Release leaves a null handle, so the frame of a started routine is the scheduler's to
    // destroy, and one never started is freed here.
    if (handle_)
        handle_.destroy();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_)
        entry->coroutine.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    std::unique_ptr<Entry> entry;
    if (spare_.empty()) {
        entry = std::make_unique<Entry>();
        ++made_;
        // Capacity at least doubles when it runs short: with room for 4, the fifth entry reserves
        // 8 in each list.
        for (auto* list : {&entries_, &spare_, &finished_}) {
            if (list->capacity() < made_)
                list->reserve(std::max(made_, 2 * list->capacity()));
        }
    } else {
        entry = std::move(spare_.back());
        spare_.pop_back();
        *entry = Entry{};
    }
    entry->id = nextId_++;
    entry->owner = owner;
    entry->coroutine = routine.Release();
    // Entries live on the heap, so this pointer holds even if the first step starts more routines
    // and entries_ grows.
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    const RoutineHandle handle{raw->id};
    ++iterating_;  // keep entries in place while the first step runs
    Resume(*raw);
    --iterating_;
    if (iterating_ == 0)
        Collect();
    return handle;
}

void RoutineScheduler::Resume(Entry& entry) {
    entry.running = true;
    entry.coroutine.resume();
    entry.running = false;
    auto& promise = entry.coroutine.promise();
    // An exception takes the coroutine to its final suspension, so done() is true and Collect
    // frees it like one that returned.
    if (promise.error) {
        Log::Warning("Routine ended by an error: " + DescribeError(promise.error));
        promise.error = nullptr;
    }
}

bool RoutineScheduler::IsDue(const Entry& entry) const {
    const auto& p = entry.coroutine.promise();
    if (Time::frameCount() <= p.afterFrame)
        return false;  // never in the frame it suspended
    switch (p.wait) {
        case Routine::promise_type::Wait::None:
        case Routine::promise_type::Wait::Frame:
            return true;
        case Routine::promise_type::Wait::Seconds:
            return Time::timeAsDouble() + kTimeEpsilon >= p.wakeTime;
        case Routine::promise_type::Wait::Until:
            return p.until();
    }
    return true;
}

void RoutineScheduler::RunDue() {
    ++iterating_;
    const std::size_t count = entries_.size();  // routines started during this pass wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.stopped || entry.coroutine.done())
            continue;
        bool due = false;
        try {
            due = IsDue(entry);
        } catch (const std::exception& e) {
            // The wait's condition threw, not the routine's own body, so the coroutine is not
            // resumed; the mark lets Collect destroy its frame.
            Log::Warning(std::string("Routine ended by an error: ") + e.what());
            entry.stopped = true;
            continue;
        }
        if (due)
            Resume(entry);
    }
    --iterating_;
    if (iterating_ == 0)
        Collect();
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    const auto it = std::lower_bound(
        entries_.begin(), entries_.end(), id,
        [](const std::unique_ptr<Entry>& e, std::uint64_t wanted) { return e->id < wanted; });
    return it != entries_.end() && (*it)->id == id ? it->get() : nullptr;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    Entry* entry = Find(handle.id);
    if (entry == nullptr)
        return;
    entry->stopped = true;
    if (iterating_ == 0)
        Collect();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& entry : entries_) {
        if (entry->owner == owner)
            entry->stopped = true;
    }
    if (iterating_ == 0)
        Collect();
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    const Entry* entry = Find(handle.id);
    return entry != nullptr && !entry->stopped && !entry->coroutine.done();
}

void RoutineScheduler::Collect() {
    auto ended = [](const std::unique_ptr<Entry>& e) {
        return !e->running && (e->stopped || e->coroutine.done());
    };
    // Destroying a frame runs the destructors of its locals, which may stop other routines:
    // take the ended entries out first, then free them.
    finished_.clear();
    for (auto& e : entries_) {
        if (ended(e))
            finished_.push_back(std::move(e));
    }
    if (finished_.empty())
        return;
    // Moving entries out left nulls, which Find would dereference, so they must be gone before a
    // frame's destructors can call Stop.
    entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
    // Makes a Stop from such a destructor only mark its entry, so finished_ is not refilled while
    // it is walked. That entry goes at a later Collect.
    ++iterating_;
    for (auto& e : finished_)
        e->coroutine.destroy();
    --iterating_;
    for (auto& e : finished_)
        spare_.push_back(std::move(e));
    finished_.clear();
}

}  // namespace platform
