// The frame loop keeps its lists of components with work from frame to frame and changes them
// only when the structure changes. Whatever changes, each frame's calls must be exactly those of
// a fresh walk of the scenes at the frame's start, in the same order.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TestComponents.h"

namespace core_test {
namespace {

std::vector<std::string>* g_journal = nullptr;

// Tagged components with every mix of per-frame work; a spawner makes a child in its OnStart,
// inside the frame's start pass.
class Both final : public Component {
    SKYHAND_COMPONENT(Both)
public:
    std::string tag;
    void OnStart() override { g_journal->push_back(tag + ":start"); }
    void Update() override { g_journal->push_back(tag + ":update"); }
    void LateUpdate() override { g_journal->push_back(tag + ":late"); }
};
class UpdateOnly final : public Component {
    SKYHAND_COMPONENT(UpdateOnly)
public:
    std::string tag;
    void OnStart() override { g_journal->push_back(tag + ":start"); }
    void Update() override { g_journal->push_back(tag + ":update"); }
};
class LateOnly final : public Component {
    SKYHAND_COMPONENT(LateOnly)
public:
    std::string tag;
    void OnStart() override { g_journal->push_back(tag + ":start"); }
    void LateUpdate() override { g_journal->push_back(tag + ":late"); }
};
class Spawner final : public Component {
    SKYHAND_COMPONENT(Spawner)
public:
    std::string tag;
    void OnStart() override {
        g_journal->push_back(tag + ":start");
        gameObject().scene()->CreateObject(tag + "+", &gameObject()).AddComponent<Both>().tag = tag + "+";
    }
};

// What a fresh walk of the world at a frame's start says the frame calls.
std::vector<std::string> FreshWalk(const World& world) {
    std::vector<std::string> starts, updates, lates;
    world.ForEachComponent([&](Component& c) {
        std::string tag;
        bool update = false, late = false;
        if (auto* b = dynamic_cast<Both*>(&c)) {
            tag = b->tag, update = late = true;
        } else if (auto* u = dynamic_cast<UpdateOnly*>(&c)) {
            tag = u->tag, update = true;
        } else if (auto* l = dynamic_cast<LateOnly*>(&c)) {
            tag = l->tag, late = true;
        } else if (auto* s = dynamic_cast<Spawner*>(&c)) {
            tag = s->tag;
        } else {
            return true;
        }
        if (!c.HasStarted())
            starts.push_back(tag + ":start");
        if (update)
            updates.push_back(tag + ":update");
        if (late)
            lates.push_back(tag + ":late");
        return true;
    });
    std::vector<std::string> all = starts;
    all.insert(all.end(), updates.begin(), updates.end());
    all.insert(all.end(), lates.begin(), lates.end());
    return all;
}

class Changes {
public:
    explicit Changes(World& world) : world_(world) { scenes_.push_back(&world.CreateScene("first")); }

    // One random change of the structure, between frames.
    void Make(bool grow = false) {
        std::erase_if(objects_, [](const Ref<GameObject>& o) { return !o; });
        const std::size_t what = grow ? Pick(3) : Pick(11);
        GameObject* some = objects_.empty() ? nullptr : objects_[Pick(objects_.size())].Get();
        GameObject* other = objects_.empty() ? nullptr : objects_[Pick(objects_.size())].Get();
        switch (some == nullptr ? 0 : what) {
            case 0:
            case 1: {  // a new object, at the root of a scene or as some object's child
                Scene* scene = scenes_[Pick(scenes_.size())];
                GameObject* parent = what == 1 && some != nullptr ? some : nullptr;
                Scene* in = parent != nullptr ? parent->scene() : scene;
                GameObject& made = in->CreateObject("o" + std::to_string(next_), parent);
                AddTagged(made);
                objects_.emplace_back(made);
                break;
            }
            case 2:
                AddTagged(*some);
                break;
            case 3:
                world_.Destroy(*some);
                break;
            case 4:
                if (some->components().size() > 1)
                    world_.Destroy(*some->components().back());
                break;
            case 5:
            case 6:
                some->SetActive(!some->activeSelf());
                break;
            case 7:
                if (some->components().size() > 1) {
                    Component& c = *some->components()[1 + Pick(some->components().size() - 1)];
                    c.SetEnabled(!c.enabled());
                }
                break;
            case 8:
                some->transform().SetParent(other != nullptr && Pick(3) != 0 ? &other->transform() : nullptr);
                break;
            case 9:
                if (Pick(4) == 0)
                    world_.DontDestroyOnLoad(*some);
                else if (scenes_.size() < 3)
                    scenes_.push_back(&world_.CreateScene("more " + std::to_string(next_++)));
                break;
            case 10:
                if (scenes_.size() > 1) {
                    world_.UnloadScene(*scenes_.back());
                    scenes_.pop_back();
                }
                break;
        }
    }

private:
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    void AddTagged(GameObject& object) {
        const std::string tag = "c" + std::to_string(next_++);
        switch (Pick(5)) {
            case 0:
                object.AddComponent<UpdateOnly>().tag = tag;
                break;
            case 1:
                object.AddComponent<LateOnly>().tag = tag;
                break;
            case 2:
                object.AddComponent<Spawner>().tag = tag;
                break;
            default:
                object.AddComponent<Both>().tag = tag;
                break;
        }
    }

    World& world_;
    std::vector<Scene*> scenes_;
    std::vector<Ref<GameObject>> objects_;
    int next_ = 0;
    std::mt19937 random_{20270101};
};

TEST(SceneObject, FrameListsKeepTheCallOrderOfAFreshWalkAcrossStructureChanges) {
    std::vector<std::string> journal;
    g_journal = &journal;
    {
        World world;
        Changes changes(world);
        std::vector<std::string> expected;
        world.AddHook(FramePhase::BeginFrame, [&] { expected = FreshWalk(world); });
        for (int n = 0; n < 60; ++n)
            changes.Make(true);
        for (int frame = 0; frame < 600; ++frame) {
            // Some frames see no change at all, and the kept lists serve them as they are; most
            // see one, some several.
            for (int n = frame % 3 == 0 ? 0 : frame % 7 == 0 ? 4 : 1; n > 0; --n)
                changes.Make();
            journal.clear();
            world.Step();
            ASSERT_EQ(journal, expected) << "frame " << frame;
        }
    }
    g_journal = nullptr;
}

}  // namespace
}  // namespace core_test
