#pragma once
// Loads .skene scenes into a World (one loader per World, reached through Current()).
//
//   LoadSingle("Loading")   replaces every open scene, at the end of this frame; objects kept
//                           with DontDestroyOnLoad stay; the new scene becomes the active one.
//   co_await LoadAdditive("Assets/Levels/Level_1.skene")
//                           adds a scene; it completes at the next frame update (task phase).
//
// A scene is read and checked at once, when it is asked for; a bad file changes nothing: the
// AssetError is thrown (by LoadSingle itself, or by the task of LoadAdditive) for the caller to
// report. Scenes asked for in one LoadAdditive call are all checked first, so one bad file loads
// none of them.
// Additive loads asked for in the same frame complete together, in the order asked: all their
// objects are made, and their components get OnCreate scene by scene, before any of them gets
// OnStart. Additive loads still waiting when a single load happens complete after it, on top of
// the new scene.
//
// Scenes are named by project path ("Assets/Levels/Level_1.skene") or by bare name ("Main"); see
// AssetRoot for the path rules. A loaded scene is named after its file ("Level_1").

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Task.h"
#include "platform/core/World.h"
#include "platform/scenes/AssetRoot.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/SceneDescription.h"

namespace platform {

class SceneLoader {
public:
    // The registry must outlive the loader; the loader must be destroyed before its World.
    SceneLoader(World& world, const ComponentRegistry& registry, AssetRoot root = AssetRoot());
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;
    ~SceneLoader();

    // The loader of the current World; std::logic_error when it has none.
    static SceneLoader& Current();
    static SceneLoader* CurrentOrNull();

    World& world() const { return *world_; }
    const AssetRoot& root() const { return root_; }
    const ComponentRegistry& registry() const { return registry_; }

    void LoadSingle(const std::string& nameOrPath);
    Task LoadAdditive(std::string nameOrPath);
    Task LoadAdditive(std::vector<std::string> namesOrPaths);

    // Reads and checks a scene and its templates without making anything. Throws AssetError.
    std::unique_ptr<SceneDescription> Check(const std::string& nameOrPath) const;

private:
    struct PendingLoad {
        std::unique_ptr<SceneDescription> description;
        std::uint64_t requestFrame = 0;
        bool done = false;
        std::exception_ptr error;
    };
    struct State {
        World* world = nullptr;  // nullptr once the loader is gone
        std::vector<std::shared_ptr<PendingLoad>> pending;
        void CompleteDue();
    };

    void FinishSingleLoad();

    World* world_;
    const ComponentRegistry& registry_;
    AssetRoot root_;
    std::shared_ptr<State> state_;
    std::unique_ptr<SceneDescription> pendingSingle_;
    World::HookId endFrameHook_ = 0;
};

}  // namespace platform
