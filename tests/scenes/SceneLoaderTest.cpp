// When loads complete, in what order components hear of them, and which paths are refused.

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "platform/json/AssetError.h"
#include "platform/log/CaptureLogSink.h"
#include "platform/scenes/SceneLoader.h"
#include "tests/scenes/SceneTestComponents.h"
#include "tests/support/TempPath.h"

namespace scenes_test {
namespace {

namespace fs = std::filesystem;

// Asks for a single load during its first Update and notes whether the scene is there yet at
// the end of that frame's LateUpdate.
class Requester final : public Component {
    SKYHAND_COMPONENT(Requester)

public:
    // Points at the test's list; it must be set before the first frame, because LateUpdate uses it
    // unchecked.
    std::vector<std::string>* seen = nullptr;
    void Update() override {
        // Without the flag each further frame would ask for the scene again.
        if (!asked_) {
            asked_ = true;
            SceneLoader::Current().LoadSingle("Assets/Scenes/Main.skene");
        }
    }
    void LateUpdate() override {
        // Only the first LateUpdate writes, so the list holds the answer for the frame of the
        // request.
        if (seen->empty())
            seen->push_back(world().FindScene("Main") == nullptr ? "not yet" : "too early");
    }

private:
    bool asked_ = false;
};

class SceneLoading : public ::testing::Test {
protected:
    // The journal is static and carries over between tests, so it starts empty here.
    SceneLoading() {
        RegisterTestComponents(registry);
        Recorder::Journal().clear();
    }
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (Scene* s : world.Scenes())
            names.push_back(s->name());
        return names;
    }

    World world;
    ComponentRegistry registry;
    // Declared last, since it is given the world and registry above; it is also destroyed first.
    SceneLoader loader{world, registry, FixtureRoot()};
};

TEST_F(SceneLoading, SingleLoadReplacesScenesAtTheEndOfTheFrameAndKeepsKeptObjects) {
    loader.LoadSingle("Loading");
    world.Step();
    ASSERT_NE(world.FindScene("Loading"), nullptr);
    Scene& old = world.CreateScene("Extra");
    GameObject& kept = old.CreateObject("Kept");
    kept.AddComponent<Recorder>().tag = "kept";
    world.DontDestroyOnLoad(kept);
    // Drops the create entries of the setup, leaving just what the next frame does.
    Recorder::Journal().clear();

    std::vector<std::string> seen;
    // The Requester sits in the scene that its own request replaces, so the load must wait until
    // its frame is over.
    world.FindScene("Loading")->roots().front()->AddComponent<Requester>().seen = &seen;
    world.Step();

    EXPECT_EQ(seen, std::vector<std::string>{"not yet"});
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Main", "DontDestroyOnLoad"}));
    EXPECT_EQ(world.ActiveScene(), world.FindScene("Main"));
    // One frame in order: the waiting starts run first, then Update asks for Main, and after
    // LateUpdate the old scene is destroyed before the new one is created. "kept" has no destroy
    // entry because it moved to the persistent scene. main:start is missing here since starts wait
    // for the following frame.
    EXPECT_EQ(Recorder::Journal(),
              (std::vector<std::string>{"loading:start", "kept:start", "loading:destroy", "main:create"}));
    EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 2u);  // main's and the kept one
    world.Step();
    EXPECT_EQ(Recorder::Journal().back(), "main:start");
}

TEST_F(SceneLoading, AdditiveLoadsOfOneFrameCompleteTogetherBeforeAnyStarts) {
    loader.LoadSingle("Loading");
    world.Step();
    // The first step opens Loading and this one starts it, so its start entry is gone before the
    // journal is cleared.
    world.Step();
    Recorder::Journal().clear();

    Task main = loader.LoadAdditive("Main");
    Task location = loader.LoadAdditive("Assets/Scenes/Location.skene");
    EXPECT_FALSE(main.IsCompleted());
    EXPECT_EQ(world.FindScene("Main"), nullptr);  // parsed at once, made at the next frame update

    world.Step();
    EXPECT_TRUE(main.IsCompleted());
    EXPECT_TRUE(location.IsCompleted());
    // Scenes are created in the order they were asked for, and no start comes between them, so a
    // component's start can count on all scenes loaded in that frame.
    EXPECT_EQ(Recorder::Journal(),
              (std::vector<std::string>{"main:create", "location:create", "rock:create"}));
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Loading", "Main", "Location", "DontDestroyOnLoad"}));
    EXPECT_EQ(world.ActiveScene(), world.FindScene("Loading"));  // additive loads leave it
    world.SetActiveScene(*world.FindScene("Location"));

    world.Step();
    EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"main:create", "location:create", "rock:create",
                                                             "main:start", "location:start", "rock:start"}));
    std::vector<std::string> order;
    for (Recorder* r : world.FindObjectsOfType<Recorder>())
        order.push_back(r->tag);
    // Follows the order in which the scenes were opened; making Location the active scene does not
    // move it to the front.
    EXPECT_EQ(order, (std::vector<std::string>{"loading", "main", "location", "rock"}));
    EXPECT_EQ(world.ActiveScene(), world.FindScene("Location"));
}

TEST_F(SceneLoading, AwaitingTaskResumesOnceTheScenesExist) {
    std::vector<std::string> seen;
    struct Run {
        // A static function with pointer parameters, because a coroutine keeps copies of its
        // parameters, whereas a lambda's captures stay in the lambda object. What the pointers
        // lead to must outlive the task.
        static Task LoadBoth(SceneLoader* loader, std::vector<std::string>* seen) {
            std::vector<Task> loads;
            loads.push_back(loader->LoadAdditive("Main"));
            loads.push_back(loader->LoadAdditive("Location"));
            // Both loads are requested before the wait, so one frame completes them. Awaited one
            // by one, the second would be asked for only after the first had finished.
            co_await WhenAll(std::move(loads));
            seen->push_back(World::Current().FindScene("Main") != nullptr &&
                                    World::Current().FindScene("Location") != nullptr
                                ? "both open"
                                : "missing");
        }
    };
    // Nothing awaits this task, so the coroutine runs up to its co_await within the call, and Step
    // resumes it.
    Task task = Run::LoadBoth(&loader, &seen);
    EXPECT_TRUE(seen.empty());
    world.Step();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(seen, std::vector<std::string>{"both open"});
}

TEST_F(SceneLoading, FailedAdditiveLoadThrowsFromItsTaskForItsCallerToReport) {
    CaptureLogSink log;
    ScopedLogSink scoped(log);
    Task ok = loader.LoadAdditive("Main");
    // Unlike LoadSingle, the call does not throw for a bad file; the error is kept in the task.
    // The good load of the same frame still goes through.
    Task bad = loader.LoadAdditive("Assets/broken/wrong_enum.skene");
    world.Step();
    EXPECT_TRUE(ok.IsCompleted());
    // Completed covers failure too. It is asserted because the await further down relies on it.
    ASSERT_TRUE(bad.IsCompleted());
    EXPECT_NE(world.FindScene("Main"), nullptr);
    EXPECT_EQ(world.FindScene("wrong_enum"), nullptr);

    struct Await {
        static Task Into(Task& t, std::string* error) {
            try {
                co_await t;
            } catch (const AssetError& e) {
                *error = e.what();
            }
        }
    };
    std::string error;
    // bad has already completed, so the coroutine runs through without waiting and error is filled
    // in when the call returns.
    Await::Into(bad, &error);
    EXPECT_EQ(
        error,
        "tests/fixtures/broken/wrong_enum.skene:2:64: Unit.side: unknown value 'Villain' (expected one of: "
        "Hero, Enemy)");
    // Reported by whoever waits on the load, once; the loader itself logs nothing.
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());
}

TEST_F(SceneLoading, LoaderBelongsToItsWorld) {
    EXPECT_EQ(&SceneLoader::Current(), &loader);
    // A world that already has a loader refuses a second one.
    EXPECT_THROW(SceneLoader(world, registry, FixtureRoot()), std::logic_error);
    {
        // The newest World becomes the current one and has no loader; when it goes out of scope
        // the fixture's world is current again.
        World other;
        EXPECT_EQ(SceneLoader::CurrentOrNull(), nullptr);
    }
    EXPECT_EQ(&SceneLoader::Current(), &loader);
}

TEST(ScenePaths, BareNamesMustBeUniqueAndLinksMayNotLeaveTheFolder) {
    const fs::path base = tests::UniqueTempPath("skyhand_scene_paths");
    fs::remove_all(base);
    fs::create_directories(base / "assets/A");
    fs::create_directories(base / "assets/B");
    fs::create_directories(base / "outside");
    for (const fs::path& p :
         {base / "assets/A/Twin.skene", base / "assets/B/Twin.skene", base / "outside/Secret.skene"})
        std::ofstream(p) << R"({ "objects": [] })";
    fs::create_symlink(base / "outside/Secret.skene", base / "assets/A/Secret.skene");
    fs::create_directory_symlink(base / "outside", base / "assets/Linked");

    const AssetRoot root(base / "assets", "assets");
    try {
        root.ResolveScene("Twin");
        ADD_FAILURE() << "ambiguous name accepted";
    } catch (const AssetError& e) {
        EXPECT_STREQ(e.what(),
                     "Twin: more than one scene of that name: Assets/A/Twin.skene, Assets/B/Twin.skene");
    }
    EXPECT_EQ(root.ResolveScene("Assets/B/Twin.skene").relative, "B/Twin.skene");
    for (const char* path : {"Assets/A/Secret.skene", "Assets/Linked/Secret.skene"}) {
        try {
            root.ResolveScene(path);
            ADD_FAILURE() << path << " accepted";
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string(path) + ": leads outside the assets folder (through a link)");
        }
    }
    // A bare-name search does not see files that only links lead to.
    EXPECT_THROW(root.ResolveScene("Secret"), AssetError);
    // The first segment may be written in any case, the rest must match.
    EXPECT_EQ(root.ResolveScene("assets/A/Twin.skene").relative, "A/Twin.skene");
    EXPECT_THROW(root.ResolveScene("Assets/a/Twin.skene"), AssetError);
    fs::remove_all(base);
}

// A scene read a second time in the process is built from what the first read kept: the same
// objects, fields, enabled flags and references, each reference pointing into its own world.
TEST(ScenePaths, ASceneReadAgainBuildsWhatTheFirstReadBuilt) {
    const fs::path base = tests::UniqueTempPath("skyhand_scene_again");
    fs::remove_all(base);
    fs::create_directories(base / "assets/Scenes");
    std::ofstream(base / "assets/Scenes/Pair.skene") << R"({ "objects": [
      { "id": "a", "name": "A", "position": [1, 2, 3], "components": [
          { "type": "Unit", "maxHealth": 7, "label": "first", "side": "Enemy", "steps": [ { "z": 2 } ],
            "buddy": { "ref": "b/Unit" }, "self": { "ref": "#self" }, "launch": { "ref": "b/Transform" } },
          { "type": "Marker", "enabled": false, "label": "off" } ],
        "children": [ { "name": "Child", "components": [ { "type": "Marker", "label": "on" } ] } ] },
      { "id": "b", "name": "B", "components": [ { "type": "Unit", "buddy": { "ref": "a/Unit" } } ] } ] })";
    ComponentRegistry registry;
    RegisterTestComponents(registry);
    const auto built = [&] {
        World world;
        SceneLoader loader(world, registry, AssetRoot(base / "assets", "assets"));
        loader.LoadSingle("Pair");
        world.Step();
        std::string seen;
        for (Unit* unit : world.FindObjectsOfType<Unit>(true)) {
            const auto name = [&](const Object* o) -> std::string {
                if (o == nullptr)
                    return "none";
                for (Unit* other : world.FindObjectsOfType<Unit>(true)) {
                    if (o == other || o == &other->gameObject() || o == &other->transform())
                        return other->gameObject().name;
                }
                return "elsewhere";
            };
            const GameObject& object = unit->gameObject();
            seen += object.name + ": " + std::to_string(unit->maxHealth) + " '" + unit->label + "' " +
                    (unit->side == Side::Enemy ? "enemy" : "hero") + " steps " +
                    std::to_string(unit->steps.size()) + " at " +
                    std::to_string(object.transform().position().z) + ", buddy " + name(unit->buddy.Get()) +
                    ", self " + name(unit->self.Get()) + ", launch " + name(unit->launch.Get());
            for (const Marker* marker : object.GetComponentsInChildren<Marker>(true))
                seen += ", " + marker->label + (marker->enabled() ? " enabled" : " disabled");
            seen += "; ";
        }
        return seen;
    };
    const std::string first = built();
    EXPECT_EQ(first,
              "A: 7 'first' enemy steps 1 at 3.000000, buddy B, self A, launch B, off disabled, on enabled; "
              "B: 100 '' hero steps 0 at 0.000000, buddy A, self none, launch none; ");
    EXPECT_EQ(built(), first);

    // Read twice more and both kept: each one's references point at its own objects.
    World world;
    SceneLoader loader(world, registry, AssetRoot(base / "assets", "assets"));
    const auto one = loader.Check("Pair");
    const auto two = loader.Check("Pair");
    for (const SceneDescription* scene : {one.get(), two.get()}) {
        std::set<const ObjectDescription*> own;
        std::function<void(const ObjectDescription&)> gather = [&](const ObjectDescription& o) {
            own.insert(&o);
            for (const ObjectDescription& child : o.children)
                gather(child);
        };
        for (const ObjectDescription& root : scene->roots)
            gather(root);
        int references = 0;
        for (const ObjectDescription* object : own) {
            for (const ComponentDescription& c : object->components) {
                for (const auto& [field, target] : c.resolved) {
                    ++references;
                    EXPECT_TRUE(own.count(target.object) == 1) << field << " points outside its scene";
                }
            }
        }
        EXPECT_EQ(references, 4);
    }
    fs::remove_all(base);
}

// A folder holding one scene, "Field", that places one soldier template, and a loader on it.
class SoldierField {
public:
    explicit SoldierField(const char* name) : base_(tests::UniqueTempPath(name)) {
        fs::remove_all(base_);
        fs::create_directories(base_ / "assets/Scenes");
        fs::create_directories(base_ / "assets/Templates");
        WriteSoldier(100);
        WriteField("aaaa");
        RegisterTestComponents(registry_);
        loader_ = std::make_unique<SceneLoader>(world_, registry_, AssetRoot(base_ / "assets", "assets"));
    }
    ~SoldierField() {
        loader_.reset();
        fs::remove_all(base_);
    }

    // The template, or a scene of the same shape at `file`, with the soldier's health.
    void WriteSoldier(int health, const char* file = "Templates/Soldier.skene") const {
        std::ofstream(base_ / "assets" / file, std::ios::trunc)
            << R"({ "objects": [ { "name": "Soldier", "components": [ { "type": "Unit", "maxHealth": )"
            << health << " } ] } ] }";
    }
    void WriteField(const char* id) const {
        std::ofstream(base_ / "assets/Scenes/Field.skene", std::ios::trunc)
            << R"({ "objects": [ { "id": ")" << id
            << R"(", "template": "Assets/Templates/Soldier.skene" } ] })";
    }
    const fs::path& base() const { return base_; }

    // "<the soldier's id> <its health>", as the loader reads the scene now.
    std::string Read() const {
        const auto description = loader_->Check("Field");
        const ObjectDescription& soldier = description->roots.at(0);
        const auto& unit = static_cast<const Unit&>(*soldier.components.at(0).instance);
        return soldier.ids.at(0).second + " " + std::to_string(unit.maxHealth);
    }

private:
    fs::path base_;
    ComponentRegistry registry_;
    World world_;
    std::unique_ptr<SceneLoader> loader_;
};

// A level start reads each scene and template once per process; what a designer or the level
// editor writes in between, in place, within the same second and at the same size, is seen by
// the next read, and a file removed since is an error again.
TEST(ScenePaths, FilesChangedBetweenReadsAreReadAfresh) {
    const SoldierField field("skyhand_scene_reread");
    EXPECT_EQ(field.Read(), "aaaa 100");
    EXPECT_EQ(field.Read(), "aaaa 100");
    field.WriteSoldier(250);
    EXPECT_EQ(field.Read(), "aaaa 250");
    field.WriteField("bbbb");
    EXPECT_EQ(field.Read(), "bbbb 250");
    fs::remove(field.base() / "assets/Templates/Soldier.skene");
    EXPECT_THROW(field.Read(), AssetError);
}

// Files and folders that have not changed for a while are taken as read from what stat says of
// them; a change made after that shows all the same: a template rewritten in place at the same
// size, and a second scene of the same bare name.
TEST(ScenePaths, SettledFilesChangedLaterAreReadAfresh) {
    const SoldierField field("skyhand_scene_settled");
    // Long enough for the files' and folders' times to lie well before the reads below.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    EXPECT_EQ(field.Read(), "aaaa 100");
    EXPECT_EQ(field.Read(), "aaaa 100");
    field.WriteSoldier(250);
    EXPECT_EQ(field.Read(), "aaaa 250");
    fs::create_directories(field.base() / "assets/Elsewhere");
    field.WriteSoldier(300, "Elsewhere/Field.skene");
    try {
        field.Read();
        ADD_FAILURE() << "a second scene of the same name went unseen";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("more than one scene of that name"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace scenes_test
