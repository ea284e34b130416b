#pragma once
// Base of a scene component that exists once in the open scenes and is reached through
// T::Instance() instead of a held reference (the game root is one).
//
//     class GameRoot : public SceneSingleton<GameRoot> { SKYHAND_COMPONENT(GameRoot) ... };
//     GameRoot::Instance()->Fire(GameTriggers::Win);
//
// The component registers itself when it is created. A second one created while the first lives
// removes its own component (its object stays). When nothing live is registered, Instance()
// searches the open scenes, so a reload that replaced the component is picked up by itself.
// A subclass that lists its own fields must call SceneSingleton<T>::Fields(ar) too.

#include "platform/core/World.h"
#include "support/NullReferenceException.h"

template <class T>
class SceneSingleton : public platform::Component {
public:
    // When set, the registered instance's scene object survives scene loads.
    bool dontDestroyOnLoad = false;

    void Fields(platform::Archive& ar) override { ar("dontDestroyOnLoad", dontDestroyOnLoad); }

    // The registered instance; never null. Throws NullReferenceException when no component of
    // type T is active in the open scenes.
    static T* Instance() {
        if (T* live = instance.Get())
            return live;
        instance = platform::World::Current().FindFirstObjectOfType<T>();
        T* found = instance.Get();
        if (found == nullptr)
            throw NullReferenceException("Can't find KARO SINGLETON!");
        if (found->dontDestroyOnLoad)
            platform::World::Current().DontDestroyOnLoad(found->gameObject());
        return found;
    }

protected:
    // Registers `value` when nothing live is registered; nullptr forgets the registration; a
    // different component while one lives is a duplicate and is destroyed.
    static void SetInstance(T* value) {
        if (value == nullptr) {
            instance = nullptr;
            return;
        }
        T* registered = instance.Get();
        if (registered == nullptr) {
            instance = value;
            if (value->dontDestroyOnLoad)
                value->world().DontDestroyOnLoad(value->gameObject());
        } else if (registered != value) {
            value->world().Destroy(static_cast<platform::Component&>(*value));
        }
    }

    void OnCreate() override { SetInstance(static_cast<T*>(this)); }
    // The registration is not cleared: a destroyed component reads as none through its Ref.
    void OnDestroy() override {}

private:
    static inline platform::Ref<T> instance;
};
