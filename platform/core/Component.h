#pragma once
// Base of everything attached to a GameObject.
//
// The host calls, in the frame order of World::Step:
//   OnCreate   when the component is made (after the whole scene or copy it belongs to is made
//              and its references are resolved),
//   OnStart    once, at the start of the first frame in which it is active,
//   Update     every frame while active and enabled,
//   LateUpdate every frame after navigation has moved the agents,
//   OnDestroy  when it is destroyed (at the end of the frame of the Destroy call).

#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/core/Archive.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    // The component's registered type name, as written in scene files ("Character").
    virtual std::string_view TypeName() const = 0;
    // A default-constructed component of the same type, used to make copies of templates.
    virtual std::unique_ptr<Component> NewOfSameType() const = 0;
    // The component's editor fields; see Archive.
    virtual void Fields(Archive&) {}

    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

    // Which of Update and LateUpdate the type overrides, so the frame loop visits a component only
    // in the passes where it has work. SKYHAND_COMPONENT answers for its type; any other type is
    // visited in both.
    enum FrameHook : unsigned { kUpdates = 1, kLateUpdates = 2 };
    virtual unsigned FrameHooks() const { return kUpdates | kLateUpdates; }
    virtual void OnDestroy() {}

    // A disabled component gets no OnStart, Update or LateUpdate; what else it means is the
    // component's own (a disabled agent stands still). Set through SetEnabled, so the frame loop
    // hears of the change.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }

    // Frame routines run on this component. The routine's first step runs inside this call; it is
    // not started (and returns an empty handle, with a warning) when the object is hidden.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Cancelled when this component is destroyed.
    CancellationToken DestroyCancellationToken() { return destroyed_.Token(); }

    // Destroys this component at the end of the frame.
    void Destroy();

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool destroyRequested_ = false;
    CancellationTokenSource destroyed_;
};

}  // namespace platform

// Declares the type name and copy factory of a component class. Put it first in the class body.
#define SKYHAND_COMPONENT(Type)                                                                              \
public:                                                                                                      \
    static constexpr std::string_view kTypeName = #Type;                                                     \
    std::string_view TypeName() const override {                                                             \
        return kTypeName;                                                                                    \
    }                                                                                                        \
    std::unique_ptr<::platform::Component> NewOfSameType() const override {                                  \
        return std::make_unique<Type>();                                                                     \
    }                                                                                                        \
    unsigned FrameHooks() const override {                                                                   \
        using Base = ::platform::Component;                                                                  \
        return (std::is_same_v<decltype(&Type::Update), void (Base::*)()> ? 0u : unsigned{Base::kUpdates}) | \
               (std::is_same_v<decltype(&Type::LateUpdate), void (Base::*)()>                                \
                    ? 0u                                                                                     \
                    : unsigned{Base::kLateUpdates});                                                         \
    }                                                                                                        \
                                                                                                             \
private:
