#pragma once
// A per-world channel of events of one type: code raises an event where it happens, listeners
// hear every event of a frame once, at the end of that frame, in the order they were raised.
//
//     auto& channel = world.Service<platform::EventChannel<BattleEvent>>();
//     const auto id = channel.Subscribe([](const BattleEvent& e) { ... });
//     channel.Raise({...});          // heard at the end of the frame
//     channel.Unsubscribe(id);
//
// Delivery waits for the frame's end (its EndFrame hook, after the deferred destroys) so that a
// listener never runs inside the simulation it hears about: whatever it does (make objects, play
// a sound) cannot change how the frame it heard went. An event raised outside a frame is heard at
// the end of the next one. With no listener, Raise keeps nothing, so a world nobody listens to
// pays no more than the call. The queue and the listener list keep their memory from frame to
// frame: a steady stream of events allocates nothing.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/World.h"

namespace platform {

template <class Event>
class EventChannel {
public:
    using Listener = std::function<void(const Event&)>;
    using ListenerId = std::uint64_t;

    explicit EventChannel(World& world) : world_(world) {
        hook_ = world_.AddHook(FramePhase::EndFrame, [this] { Deliver(); });
    }
    ~EventChannel() { world_.RemoveHook(hook_); }
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;

    static EventChannel& Of(World& world) { return world.Service<EventChannel>(); }

    void Raise(const Event& event) {
        if (listening_ > 0)
            pending_.push_back(event);
    }

    // Listeners hear events in the order they subscribed. One that subscribes while events are
    // delivered hears from the next event on; one unsubscribed hears nothing more.
    ListenerId Subscribe(Listener listener) {
        listeners_.push_back({next_, std::move(listener)});
        ++listening_;
        return next_++;
    }
    void Unsubscribe(ListenerId id) {
        for (Entry& entry : listeners_) {
            if (entry.id == id && entry.listener) {
                entry.listener = nullptr;  // removed after delivery: the list may be being walked
                --listening_;
            }
        }
        if (!delivering_)
            Compact();
    }
    bool HasListeners() const { return listening_ > 0; }

    // Hands the events raised so far to the listeners (the end-of-frame hook calls it). Events
    // a listener raises meanwhile wait for the next delivery.
    void Deliver() {
        if (pending_.empty() || delivering_)
            return;
        delivering_ = true;
        delivered_.swap(pending_);
        for (const Event& event : delivered_) {
            // By index and count at the start: a listener may subscribe others.
            const std::size_t count = listeners_.size();
            for (std::size_t i = 0; i < count; ++i) {
                if (listeners_[i].listener)
                    listeners_[i].listener(event);
            }
        }
        delivered_.clear();
        delivering_ = false;
        Compact();
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Entry& entry) { return !entry.listener; });
    }

    World& world_;
    World::HookId hook_ = 0;
    std::vector<Entry> listeners_;
    std::size_t listening_ = 0;
    ListenerId next_ = 1;
    std::vector<Event> pending_;
    std::vector<Event> delivered_;
    bool delivering_ = false;
};

}  // namespace platform
