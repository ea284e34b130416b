// When loads complete, in what order components hear of them, and which paths are refused.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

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
    std::vector<std::string>* seen = nullptr;
    void Update() override {
        if (!asked_) {
            asked_ = true;
            SceneLoader::Current().LoadSingle("Assets/Scenes/Main.skene");
        }
    }
    void LateUpdate() override {
        if (seen->empty())
            seen->push_back(world().FindScene("Main") == nullptr ? "not yet" : "too early");
    }

private:
    bool asked_ = false;
};

class SceneLoading : public ::testing::Test {
protected:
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
    Recorder::Journal().clear();

    std::vector<std::string> seen;
    world.FindScene("Loading")->roots().front()->AddComponent<Requester>().seen = &seen;
    world.Step();

    EXPECT_EQ(seen, std::vector<std::string>{"not yet"});
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Main", "DontDestroyOnLoad"}));
    EXPECT_EQ(world.ActiveScene(), world.FindScene("Main"));
    EXPECT_EQ(Recorder::Journal(),
              (std::vector<std::string>{"loading:start", "kept:start", "loading:destroy", "main:create"}));
    EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 2u);  // main's and the kept one
    world.Step();
    EXPECT_EQ(Recorder::Journal().back(), "main:start");
}

TEST_F(SceneLoading, AdditiveLoadsOfOneFrameCompleteTogetherBeforeAnyStarts) {
    loader.LoadSingle("Loading");
    world.Step();
    world.Step();
    Recorder::Journal().clear();

    Task main = loader.LoadAdditive("Main");
    Task location = loader.LoadAdditive("Assets/Scenes/Location.skene");
    EXPECT_FALSE(main.IsCompleted());
    EXPECT_EQ(world.FindScene("Main"), nullptr);  // parsed at once, made at the next frame update

    world.Step();
    EXPECT_TRUE(main.IsCompleted());
    EXPECT_TRUE(location.IsCompleted());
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
    EXPECT_EQ(order, (std::vector<std::string>{"loading", "main", "location", "rock"}));
    EXPECT_EQ(world.ActiveScene(), world.FindScene("Location"));
}

TEST_F(SceneLoading, AwaitingTaskResumesOnceTheScenesExist) {
    std::vector<std::string> seen;
    struct Run {
        static Task LoadBoth(SceneLoader* loader, std::vector<std::string>* seen) {
            std::vector<Task> loads;
            loads.push_back(loader->LoadAdditive("Main"));
            loads.push_back(loader->LoadAdditive("Location"));
            co_await WhenAll(std::move(loads));
            seen->push_back(World::Current().FindScene("Main") != nullptr &&
                                    World::Current().FindScene("Location") != nullptr
                                ? "both open"
                                : "missing");
        }
    };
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
    Task bad = loader.LoadAdditive("Assets/broken/wrong_enum.skene");
    world.Step();
    EXPECT_TRUE(ok.IsCompleted());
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
    EXPECT_THROW(SceneLoader(world, registry, FixtureRoot()), std::logic_error);
    {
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

}  // namespace
}  // namespace scenes_test
