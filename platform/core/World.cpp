/*
 * Drives the frame and owns what lives in it: scenes, services, hooks, routines and tasks. Step
 * advances the clock, then runs the starts, updates, routines, tasks and late updates in that
 * order, and frees destroyed objects last. Component lists are kept per root and joined into
 * world-wide ones, which are rebuilt only after a change. Instantiate copies in two passes,
 * structure before fields. Destroy only queues; FlushDestroys notifies and then frees.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/CloneArchive.h"

namespace platform {
namespace {

// The world constructed last. Each world remembers the one before it and puts it back when
// destroyed, so nested worlds must end in reverse order.
World* g_world = nullptr;

// Builds the structure of a copy: same names, layers, shown state, transforms and component
// types; fields are copied afterwards, once every copy exists for references to point at.
void CopyStructure(const GameObject& from, GameObject& to, CloneMap& map) {
    to.layer = from.layer;
    to.transform().SetLocalPosition(from.transform().localPosition());
    to.transform().SetLocalRotation(from.transform().localRotation());
    to.transform().SetLocalScale(from.transform().localScale());
    map[&from] = &to;
    map[&from.transform()] = &to.transform();
    for (const auto& c : from.components()) {
        // The copy already got its Transform from CreateObject, and it was entered in the map
        // above.
        if (c.get() == &from.transform())
            continue;
        // Added without OnCreate, since its fields are not filled in yet; CallOnCreate follows
        // when the whole copy is ready.
        map[c.get()] = &to.AddComponentUncreated(c->NewOfSameType());
    }
    for (const auto& child : from.children()) {
        GameObject& copy = to.scene()->CreateObject(child->name, &to);
        CopyStructure(*child, copy, map);
        if (!child->activeSelf())
            copy.SetActive(false);
    }
}

void CopyAllFields(const GameObject& from, const CloneMap& map) {
    for (const auto& c : from.components()) {
        // CopyStructure has entered every component of the same tree, so at() finds each one; it
        // would throw on a missing entry.
        auto* copy = static_cast<Component*>(map.at(c.get()));
        CopyFields(*c, *copy, map);
    }
    for (const auto& child : from.children())
        CopyAllFields(*child, map);
}

}  // namespace

World::World() {
    previous_ = g_world;
    g_world = this;
    Time::SetClock(&clock_);
    TaskScheduler::SetCurrent(&tasks_);
    persistent_ = std::make_unique<Scene>(kPersistentSceneName, "", this);
}

World::~World() {
    // Every component hears OnDestroy while the world is still whole.
    UnloadAllScenes();
    for (const auto& root : persistent_->roots())
        NotifyDestroy(*root);
    persistent_.reset();
    // Hooks are dropped before the services, so whatever their functions captured is released
    // while the services still exist.
    hooks_.clear();
    // Services go after every component, newest first.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
        for (auto& [type, service] : services_) {
            if (service.get() == *it) {
                // Only the pointer is emptied here; erasing the map entry would disturb the loop
                // over services_.
                service.reset();
                break;
            }
        }
    }
    services_.clear();
    g_world = previous_;
    Time::SetClock(previous_ != nullptr ? &previous_->clock_ : nullptr);
    TaskScheduler::SetCurrent(previous_ != nullptr ? &previous_->tasks_ : nullptr);
    // tasks_ and routines_ are destroyed after this body, freeing the frames still waiting. The
    // task scheduler makes itself current while it does.
}

World& World::Current() {
    if (g_world == nullptr)
        throw std::logic_error("no World exists");
    return *g_world;
}

World* World::CurrentOrNull() {
    return g_world;
}

// --- frame loop ------------------------------------------------------------------------------

void World::Step() {
    Step(fixedDeltaTime_);
}

void World::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Step();
}

void World::Step(float dt) {
    // Written as a negation so that NaN, for which every comparison is false, becomes 0 just as a
    // negative step does. The frame is still counted.
    if (!(dt >= 0))
        dt = 0;
    clock_.Advance(dt);
    inFrame_ = true;
    RunHooks(FramePhase::BeginFrame);

    // One snapshot for the frame's three passes: what is shown at the frame's start takes part.
    // It is kept as three lists, in query order, of the components with work in each pass: those
    // not started yet, those with an Update, those with a LateUpdate. The lists are kept from
    // frame to frame and made again only where the structure changed since.
    CollectFrameComponents();
    for (Component* c : frameStarting_) {
        if (!c->started_ && Object::Find(c->Id()) == c && c->IsActiveAndEnabled()) {
            // Set before the call, so an OnStart that throws is not called again in the next
            // frame.
            c->started_ = true;
            c->OnStart();
        }
    }
    ForgetStarted();
    for (Component* c : frameUpdating_) {
        // A component that was disabled during the start pass and enabled since has not started,
        // so its first Update waits until after its OnStart.
        if (c->started_ && Object::Find(c->Id()) == c && c->IsActiveAndEnabled())
            c->Update();
    }
    // Runs after the updates, so conditions see this frame's results. A routine started by an
    // Update in frame 10 has already made its first step and is not resumed here before frame 11.
    routines_.RunDue();
    tasks_.RunDue();
    RunHooks(FramePhase::AfterTasks);
    for (Component* c : frameLateUpdating_) {
        if (c->started_ && Object::Find(c->Id()) == c && c->IsActiveAndEnabled())
            c->LateUpdate();
    }
    inFrame_ = false;

    // Objects destroyed during the passes stay valid up to here, and the EndFrame and Render hooks
    // below no longer meet them.
    FlushDestroys();
    RunHooks(FramePhase::EndFrame);
    RunHooks(FramePhase::Render);
}

World::HookId World::AddHook(FramePhase phase, std::function<void()> hook) {
    // Shared, so that RunHooks can hold on to a function whose hook is removed while it runs.
    hooks_.push_back({nextHookId_, phase, std::make_shared<const std::function<void()>>(std::move(hook))});
    return nextHookId_++;
}

void World::RemoveHook(HookId id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
                 hooks_.end());
}

void World::RunHooks(FramePhase phase) {
    // Copied: a hook may add or remove hooks; the hooks of the phase at its start all run.
    if (hookDepth_ == dueHooks_.size())
        dueHooks_.emplace_back();
    // One list per nesting depth, reused from frame to frame: a hook that runs a phase itself
    // fills the next list and leaves this one intact.
    std::vector<std::shared_ptr<const std::function<void()>>>& due = dueHooks_[hookDepth_];
    due.clear();
    for (const Hook& h : hooks_) {
        if (h.phase == phase)
            due.push_back(h.run);
    }
    ++hookDepth_;
    // Restores the depth and empties the list even when a hook throws; otherwise later phases
    // would go on at the wrong depth.
    struct Leave {
        World& world;
        ~Leave() { world.dueHooks_[--world.hookDepth_].clear(); }
    } leave{*this};
    // By index: a hook running a phase itself may add a list to dueHooks_ and move this one.
    for (std::size_t i = 0; i < dueHooks_[hookDepth_ - 1].size(); ++i) {
        const std::shared_ptr<const std::function<void()>> run = dueHooks_[hookDepth_ - 1][i];
        (*run)();
    }
}

namespace {

void CollectShown(GameObject& object, std::vector<Component*>& out) {
    // A hidden object cuts off its whole subtree, whatever the children's own state.
    if (!object.activeSelf())
        return;
    for (const auto& c : object.components()) {
        if (c->enabled())
            out.push_back(c.get());
    }
    for (const auto& child : object.children())
        CollectShown(*child, out);
}

}  // namespace

void World::CollectFrameComponents() {
    // The roots in query order: cheap to list, and a root destroyed or moved since the last frame
    // is simply not among them.
    bool changed = false;
    std::size_t n = 0;
    const auto visitRoots = [&](const Scene& scene) {
        for (const auto& root : scene.roots()) {
            GameObject* object = root.get();
            if (n == frameRoots_.size())
                frameRoots_.push_back(nullptr);
            // Compares by position with the last frame's roots. If B goes from A, B, C, then C is
            // found where B was, and the joined lists are rebuilt although no root's own lists
            // changed.
            if (frameRoots_[n] != object) {
                frameRoots_[n] = object;
                changed = true;
            }
            ++n;
            if (!object->frameLists_)
                object->frameLists_ = std::make_unique<GameObject::FrameLists>();
            if (object->frameLists_->changed) {
                CollectRootLists(*object);
                changed = true;
            }
        }
    };
    for (const auto& scene : scenes_)
        visitRoots(*scene);
    visitRoots(*persistent_);
    // Catches what the comparison by position cannot: when the last root goes, the others all
    // match and only the count differs.
    if (n != frameRoots_.size()) {
        frameRoots_.resize(n);
        changed = true;
    }
    if (!changed)
        return;
    frameStarting_.clear();
    frameUpdating_.clear();
    frameLateUpdating_.clear();
    for (GameObject* root : frameRoots_) {
        const GameObject::FrameLists& lists = *root->frameLists_;
        frameStarting_.insert(frameStarting_.end(), lists.starting.begin(), lists.starting.end());
        frameUpdating_.insert(frameUpdating_.end(), lists.updating.begin(), lists.updating.end());
        frameLateUpdating_.insert(frameLateUpdating_.end(), lists.lateUpdating.begin(),
                                  lists.lateUpdating.end());
    }
}

void World::CollectRootLists(GameObject& root) {
    GameObject::FrameLists& lists = *root.frameLists_;
    lists.changed = false;
    CollectShown(root, frameComponents_);
    lists.starting.clear();
    lists.updating.clear();
    lists.lateUpdating.clear();
    for (Component* c : frameComponents_) {
        // A component not yet started is also put in the lists below, so its first Update and
        // LateUpdate can follow in the frame it starts.
        if (!c->started_)
            lists.starting.push_back(c);
        const unsigned hooks = c->FrameHooks();
        if (hooks & Component::kUpdates)
            lists.updating.push_back(c);
        if (hooks & Component::kLateUpdates)
            lists.lateUpdating.push_back(c);
    }
    frameComponents_.clear();
}

void World::ForgetStarted() {
    // Whatever did not start now was hidden, disabled or destroyed meanwhile, which marked its
    // root's lists to be made again.
    if (frameStarting_.empty())
        return;
    frameStarting_.clear();
    for (GameObject* root : frameRoots_) {
        // The roots' own lists must be emptied too, or a change under any root would join the
        // started components in again.
        if (GameObject::FrameLists* lists = root->frameLists_.get())
            lists->starting.clear();
    }
}

void World::ForEachComponent(const std::function<bool(Component&)>& visit, bool includeInactive) const {
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        // True means "go on", so a hidden object is skipped without ending the walk; only a false
        // from visit stops it, across all scenes.
        if (!includeInactive && !o.activeSelf())
            return true;
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            Component& c = *o.components()[i];
            if (!includeInactive && !c.enabled())
                continue;
            if (!visit(c))
                return false;
        }
        for (std::size_t i = 0; i < o.children().size(); ++i) {
            if (!walk(*o.children()[i]))
                return false;
        }
        return true;
    };
    for (Scene* scene : Scenes()) {
        for (std::size_t i = 0; i < scene->roots().size(); ++i) {
            if (!walk(*scene->roots()[i]))
                return;
        }
    }
}

// --- scenes ------------------------------------------------------------------------------------

Scene& World::CreateScene(std::string name, std::string path) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), std::move(path), this));
    // The first scene becomes the active one, where Copy puts objects that have no parent.
    if (activeScene_ == nullptr)
        activeScene_ = scenes_.back().get();
    return *scenes_.back();
}

std::vector<Scene*> World::Scenes() const {
    std::vector<Scene*> all;
    for (const auto& s : scenes_)
        all.push_back(s.get());
    all.push_back(persistent_.get());
    return all;
}

Scene* World::FindScene(const std::string& name) const {
    // The persistent scene is not searched. Among scenes with the same name the one created first
    // is found.
    for (const auto& s : scenes_) {
        if (s->name() == name)
            return s.get();
    }
    return nullptr;
}

void World::DontDestroyOnLoad(GameObject& object) {
    // Only roots can change scene, so for a child the topmost ancestor moves, with everything
    // below it.
    GameObject* root = &object;
    while (root->parent() != nullptr)
        root = root->parent();
    if (root->scene() == persistent_.get())
        return;
    persistent_->Adopt(root->scene()->Take(*root));
}

void World::UnloadScene(Scene& scene) {
    for (const auto& root : scene.roots())
        NotifyDestroy(*root);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes_.end())
        return;
    // Taken off the list before it is freed, so Scenes() and activeScene_ no longer lead to it
    // while its objects are destroyed.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (activeScene_ == owned.get())
        activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
    owned.reset();
}

void World::UnloadAllScenes() {
    // Newest first. The list is tested again each time, so a scene created by an OnDestroy is
    // unloaded as well.
    while (!scenes_.empty())
        UnloadScene(*scenes_.back());
    activeScene_ = nullptr;
}

// --- objects -----------------------------------------------------------------------------------

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    return Copy(original, nullptr, parent);
}

GameObject& World::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    const Pose pose{position, rotation};
    return Copy(original, &pose, parent);
}

GameObject& World::Copy(const GameObject& original, const Pose* pose, Transform* parent) {
    Scene* scene = parent != nullptr ? parent->gameObject().scene() : activeScene_;
    if (scene == nullptr)
        scene = &CreateScene("Untitled");
    GameObject& copy =
        scene->CreateObject(original.name, parent != nullptr ? &parent->gameObject() : nullptr);
    CloneMap map;
    CopyStructure(original, copy, map);
    CopyAllFields(original, map);
    // The pose is in world space and must come after CopyStructure, which writes the original's
    // local pose. Without a pose the copy keeps those local values relative to its new parent.
    if (pose != nullptr) {
        copy.transform().SetPosition(pose->position);
        copy.transform().SetRotation(pose->rotation);
    }
    if (!original.activeSelf())
        copy.SetActive(false);
    // Comes last, so each OnCreate sees the complete copy with its references, pose and shown
    // state. Hidden objects get the call too.
    CallOnCreate(copy);
    return copy;
}

void World::CallOnCreate(GameObject& root) {
    const Ref<GameObject> alive(root);
    // An object's own components come before its children, so a child's OnCreate can count on its
    // parent's having run.
    for (std::size_t i = 0; i < root.components().size() && alive; ++i)
        root.components()[i]->OnCreate();
    for (std::size_t i = 0; i < root.children().size() && alive; ++i)
        CallOnCreate(*root.children()[i]);
}

void World::Destroy(GameObject& object) {
    // The flag keeps a second request in the same frame from queueing the object twice.
    if (object.destroyRequested_)
        return;
    object.destroyRequested_ = true;
    destroyObjects_.emplace_back(object);
}

void World::Destroy(Component& component) {
    if (component.destroyRequested_)
        return;
    if (&component == &component.gameObject().transform()) {
        Destroy(component.gameObject());  // a Transform goes only with its object
        return;
    }
    component.destroyRequested_ = true;
    destroyComponents_.emplace_back(component);
}

void World::FlushDestroys() {
    // OnDestroy may destroy more: repeat until nothing is queued.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The queue is moved out first because an OnDestroy may append to it, which would break
        // the loop; what it adds is handled in the next round.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (c == nullptr)
                continue;
            NotifyDestroy(*c);
            GameObject& owner = c->gameObject();
            auto& list = owner.components_;
            // Looked up only after OnDestroy has run, since that call may have changed the list.
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end())
                list.erase(it);
            owner.MarkFrameListsChanged();
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects) {
            // Null when an earlier entry took it along: with a parent and its child both queued,
            // freeing the parent frees the child.
            if (GameObject* o = ref.Get())
                DestroyNow(*o);
        }
    }
}

void World::DestroyNow(GameObject& object) {
    // The whole subtree is notified before any of it is freed, so an OnDestroy can still reach its
    // parent, siblings and children.
    NotifyDestroy(object);
    std::unique_ptr<GameObject> owned;
    if (GameObject* parent = object.parent_) {
        // A root needs no such mark, because CollectFrameComponents compares the roots themselves
        // every frame.
        parent->MarkFrameListsChanged();
        auto& siblings = parent->children_;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else if (object.scene_ != nullptr) {
        owned = object.scene_->Take(object);
    }
    owned.reset();
}

void World::NotifyDestroy(GameObject& object) {
    for (std::size_t i = 0; i < object.components().size(); ++i)
        NotifyDestroy(*object.components()[i]);
    for (std::size_t i = 0; i < object.children().size(); ++i)
        NotifyDestroy(*object.children()[i]);
}

void World::NotifyDestroy(Component& component) {
    // The order matters to OnDestroy: by then the component's routines are stopped and its token
    // is cancelled, so tasks waiting on it through OwnerWait will get false from their co_await.
    routines_.StopAll(&component);
    component.destroyed_.Cancel();
    component.OnDestroy();
}

}  // namespace platform
