#pragma once
// The component host and frame loop: the open scenes, the clock, the routine and task
// schedulers, deferred destroys and the frame order.
//
// One World is current at a time (the one most recently made that still exists); game code
// reaches it through World::Current(), Time, and the static helpers below.
//
// Frame order of Step():
//   1. advance the clock; BeginFrame hooks (the pointer is read here)
//   2. OnStart of active components not yet started, in query order
//   3. Update of every active component, in query order
//   4. frame routines due this frame, in the order they were started
//   5. async task waits due this frame, in the order they were registered
//   6. AfterTasks hooks (navigation agents move)
//   7. LateUpdate of every active component
//   8. deferred destroys, then EndFrame hooks (a requested single scene load)
//   9. Render hooks (desktop only)

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform {

enum class FramePhase { BeginFrame, AfterTasks, EndFrame, Render };

class World {
public:
    static constexpr float kDefaultFixedDeltaTime = 1.0f / 60.0f;
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    static World& Current();
    static World* CurrentOrNull();

    // --- frame loop ---
    void Step();          // one frame of the fixed step
    void Step(float dt);  // one frame of dt seconds (manual clock in tests)
    void StepFrames(int frames);
    void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    const FrameClock& clock() const { return clock_; }
    // Inside a frame (between the clock advancing and the end of LateUpdate).
    bool InFrame() const { return inFrame_; }

    using HookId = std::uint64_t;
    HookId AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(HookId id);

    RoutineScheduler& routines() { return routines_; }
    TaskScheduler& tasks() { return tasks_; }

    // A per-world service (the collision world, the navigation world, the scene loader, ...),
    // made on first use with World& as its constructor argument when it takes one. Services
    // outlive every component: they are destroyed after the scenes.
    template <class T>
    T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end()) {
            std::unique_ptr<ServiceBase> made;
            if constexpr (std::is_constructible_v<T, World&>) {
                made = std::make_unique<ServiceOf<T>>(*this);
            } else {
                made = std::make_unique<ServiceOf<T>>();
            }
            it = services_.emplace(std::type_index(typeid(T)), std::move(made)).first;
            serviceOrder_.push_back(it->second.get());
        }
        return static_cast<ServiceOf<T>&>(*it->second).value;
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : &static_cast<ServiceOf<T>&>(*it->second).value;
    }

    // --- scenes ---
    Scene& CreateScene(std::string name, std::string path = "");
    // Open scenes in load order; the persistent scene (objects kept across loads) comes last.
    std::vector<Scene*> Scenes() const;
    Scene* FindScene(const std::string& name) const;
    Scene* ActiveScene() const { return activeScene_; }
    void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
    // Keeps a root object (or the root of its hierarchy) across single scene loads.
    void DontDestroyOnLoad(GameObject& object);
    // Destroys every open scene but the persistent one, at once. Called by the scene loader at the
    // end of a frame; never from inside a frame's component calls.
    void UnloadAllScenes();
    void UnloadScene(Scene& scene);

    // --- objects ---
    // A copy of `original` and its hierarchy (components, fields, references inside the
    // hierarchy pointing at their copies), at the end of `parent`'s children or of the active
    // scene's roots. OnCreate runs on the copy's components before this returns.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Runs OnCreate on every component of the hierarchy, depth first (for loaders).
    static void CallOnCreate(GameObject& root);

    // Deferred to the end of the frame (step 8); destroying twice is harmless.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Runs the deferred destroys now (also done by Step).
    void FlushDestroys();

    // Components of type T in query order (scenes in load order, objects depth first); hidden
    // objects and disabled components are skipped unless includeInactive.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachComponent(
            [&](Component& c) {
                if (auto* t = dynamic_cast<T*>(&c))
                    found.push_back(t);
                return true;
            },
            includeInactive);
        return found;
    }
    template <class T>
    T* FindFirstObjectOfType(bool includeInactive = false) const {
        T* first = nullptr;
        ForEachComponent(
            [&](Component& c) {
                first = dynamic_cast<T*>(&c);
                return first == nullptr;
            },
            includeInactive);
        return first;
    }
    // Visits components in query order until visit returns false.
    void ForEachComponent(const std::function<bool(Component&)>& visit, bool includeInactive = false) const;

private:
    struct ServiceBase {
        virtual ~ServiceBase() = default;
    };
    template <class T>
    struct ServiceOf final : ServiceBase {
        template <class... Args>
        explicit ServiceOf(Args&&... args) : value(std::forward<Args>(args)...) {}
        T value;
    };

    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    // The copy behind both Instantiate overloads; `pose`, when given, is the copy's world pose.
    GameObject& Copy(const GameObject& original, const Pose* pose, Transform* parent);
    void RunHooks(FramePhase phase);
    void DestroyNow(GameObject& object);
    void NotifyDestroy(GameObject& object);
    void NotifyDestroy(Component& component);
    // Brings the frame's three lists up to date: each root's own lists are made again where its
    // hierarchy changed, and the frame's are joined again from them when any root's changed or
    // the roots did.
    void CollectFrameComponents();
    void CollectRootLists(GameObject& root);
    // Empties the lists of components to start, once the frame's start pass is done.
    void ForgetStarted();

    FrameClock clock_;
    float fixedDeltaTime_ = kDefaultFixedDeltaTime;
    bool inFrame_ = false;
    World* previous_ = nullptr;

    // Declared before the scenes so they outlive every component's routines and tasks.
    RoutineScheduler routines_;
    TaskScheduler tasks_;
    std::unordered_map<std::type_index, std::unique_ptr<ServiceBase>> services_;
    std::vector<ServiceBase*> serviceOrder_;  // made in this order, destroyed in reverse

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* activeScene_ = nullptr;

    struct Hook {
        HookId id;
        FramePhase phase;
        // Shared with the list a phase runs from, so that running a phase copies no function.
        std::shared_ptr<const std::function<void()>> run;
    };
    std::vector<Hook> hooks_;
    HookId nextHookId_ = 1;
    // The hooks of the phase being run, one list per level of phases run from inside a hook;
    // reused from frame to frame.
    std::vector<std::vector<std::shared_ptr<const std::function<void()>>>> dueHooks_;
    std::size_t hookDepth_ = 0;

    std::vector<Component*> frameComponents_;  // scratch for one root's shown components
    std::vector<GameObject*> frameRoots_;      // the roots at the last frame's start, in query order
    // The frame's snapshot split by work: not started yet, with an Update, with a LateUpdate.
    std::vector<Component*> frameStarting_;
    std::vector<Component*> frameUpdating_;
    std::vector<Component*> frameLateUpdating_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
};

}  // namespace platform
