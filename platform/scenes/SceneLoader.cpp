#include "platform/scenes/SceneLoader.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/json/AssetError.h"
#include "platform/scenes/ParsedScenes.h"
#include "platform/scenes/SceneBuilder.h"

namespace platform {
namespace {

std::vector<std::pair<World*, SceneLoader*>>& Loaders() {
    static std::vector<std::pair<World*, SceneLoader*>> loaders;
    return loaders;
}

// Makes a checked scene's objects in a new scene; OnCreate is the caller's.
std::vector<GameObject*> Make(World& world, SceneDescription& description, Scene*& scene) {
    scene = &world.CreateScene(description.name, description.projectPath);
    return BuildScene(description, *scene);
}

void CallOnCreate(const std::vector<GameObject*>& roots) {
    std::vector<Ref<GameObject>> alive(roots.begin(), roots.end());
    for (const Ref<GameObject>& root : alive) {
        if (root)
            World::CallOnCreate(*root);
    }
}

}  // namespace

SceneLoader::SceneLoader(World& world, const ComponentRegistry& registry, AssetRoot root)
    : world_(&world), registry_(registry), root_(std::move(root)), state_(std::make_shared<State>()) {
    for (const auto& [w, loader] : Loaders()) {
        if (w == &world)
            throw std::logic_error("this World has a scene loader already");
    }
    state_->world = &world;
    Loaders().emplace_back(&world, this);
    endFrameHook_ = world.AddHook(FramePhase::EndFrame, [this] { FinishSingleLoad(); });
}

SceneLoader::~SceneLoader() {
    world_->RemoveHook(endFrameHook_);
    state_->world = nullptr;
    auto& loaders = Loaders();
    loaders.erase(
        std::remove_if(loaders.begin(), loaders.end(), [this](const auto& p) { return p.second == this; }),
        loaders.end());
}

SceneLoader* SceneLoader::CurrentOrNull() {
    World* world = World::CurrentOrNull();
    for (const auto& [w, loader] : Loaders()) {
        if (w == world)
            return loader;
    }
    return nullptr;
}

SceneLoader& SceneLoader::Current() {
    SceneLoader* loader = CurrentOrNull();
    if (loader == nullptr)
        throw std::logic_error("the current World has no scene loader");
    return *loader;
}

std::unique_ptr<SceneDescription> SceneLoader::Check(const std::string& nameOrPath) const {
    return ReadScene(root_, registry_, root_.ResolveScene(nameOrPath));
}

void SceneLoader::LoadSingle(const std::string& nameOrPath) {
    pendingSingle_ = Check(nameOrPath);  // the last one asked for in a frame wins
}

void SceneLoader::FinishSingleLoad() {
    if (!pendingSingle_)
        return;
    std::unique_ptr<SceneDescription> description = std::move(pendingSingle_);
    world_->UnloadAllScenes();
    Scene* scene = nullptr;
    const auto roots = Make(*world_, *description, scene);
    world_->SetActiveScene(*scene);
    CallOnCreate(roots);
}

Task SceneLoader::LoadAdditive(std::string nameOrPath) {
    std::vector<std::string> one;
    one.push_back(std::move(nameOrPath));
    return LoadAdditive(std::move(one));
}

Task SceneLoader::LoadAdditive(std::vector<std::string> namesOrPaths) {
    // Every scene is checked before any is queued: one bad file loads none of them.
    std::vector<std::shared_ptr<PendingLoad>> loads;
    for (const std::string& nameOrPath : namesOrPaths) {
        auto load = std::make_shared<PendingLoad>();
        load->description = Check(nameOrPath);
        load->requestFrame = world_->clock().frameCount;
        loads.push_back(std::move(load));
    }
    // Only the shared state is used after the wait: the loader may be gone by then.
    std::shared_ptr<State> state = state_;
    state->pending.insert(state->pending.end(), loads.begin(), loads.end());
    // A named awaiter: GCC 12 mishandles temporaries with destructors (here the lambda holding the
    // shared pointers) inside a co_await expression, releasing them twice.
    WaitWhile loaded([state, loads] {
        if (!loads.back()->done)
            state->CompleteDue();
        return !loads.back()->done;
    });
    co_await loaded;
    for (const auto& load : loads) {
        if (load->error)
            std::rethrow_exception(load->error);
    }
}

void SceneLoader::State::CompleteDue() {
    if (world == nullptr) {
        for (auto& load : pending) {
            load->done = true;
            load->error = std::make_exception_ptr(std::logic_error("the scene loader was destroyed"));
        }
        pending.clear();
        return;
    }
    // Everything asked for before this frame completes now, together.
    const std::uint64_t frame = world->clock().frameCount;
    std::vector<std::shared_ptr<PendingLoad>> due;
    auto firstLater = std::stable_partition(pending.begin(), pending.end(),
                                            [frame](const auto& load) { return load->requestFrame < frame; });
    due.assign(pending.begin(), firstLater);
    pending.erase(pending.begin(), firstLater);

    std::vector<std::vector<GameObject*>> made;
    for (auto& load : due) {
        Scene* scene = nullptr;
        made.push_back(Make(*world, *load->description, scene));
    }
    // All done before any OnCreate: an error from one leaves no load waiting for ever.
    for (auto& load : due)
        load->done = true;
    for (const auto& roots : made)
        CallOnCreate(roots);
}

}  // namespace platform
