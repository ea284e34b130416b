/*
 * Checks that a scene singleton keeps one registered component per type. Registration happens
 * either when a component is created or when Instance finds none registered and searches the
 * scenes, and a later component of the same type removes itself. The tests build components in two
 * steps, adding them uncreated and then running their creation, so that they can set fields in
 * between or leave creation out and force the search. Removal takes effect at the end of a frame,
 * which is why world.Step comes before those checks.
 */
#include <gtest/gtest.h>

#include "support/SceneSingleton.h"

namespace {

using namespace platform;

class Root final : public SceneSingleton<Root> {
    SKYHAND_COMPONENT(Root)
public:
    int tag = 0;
};

// A second singleton type: registrations are kept per type.
class Hud final : public SceneSingleton<Hud> {
    SKYHAND_COMPONENT(Hud)
};

struct SceneSingletonTest : ::testing::Test {
    World world;
    Scene& scene = world.CreateScene("Main");

    Root& MakeRoot(int tag, bool keepAcrossLoads = false, Scene* in = nullptr) {
        GameObject& o = (in != nullptr ? *in : scene).CreateObject("root" + std::to_string(tag));
        // Adding the component uncreated leaves room to set dontDestroyOnLoad before CallOnCreate,
        // since creation reads that field to decide whether the object moves to the persistent
        // scene.
        auto& root = static_cast<Root&>(o.AddComponentUncreated(std::make_unique<Root>()));
        root.tag = tag;
        root.dontDestroyOnLoad = keepAcrossLoads;
        World::CallOnCreate(o);
        return root;
    }
};

TEST_F(SceneSingletonTest, WithoutAnyComponentReadingRaisesTheExactError) {
    // Caught by hand because the message text is checked along with the exception type.
    try {
        Root::Instance();
        FAIL() << "expected an error";
    } catch (const NullReferenceException& e) {
        EXPECT_STREQ(e.what(), "Can't find KARO SINGLETON!");
    }
}

TEST_F(SceneSingletonTest, ComponentNotYetCreatedIsFoundBySearchAndRegistered) {
    GameObject& o = scene.CreateObject("root");
    auto& root = static_cast<Root&>(o.AddComponentUncreated(std::make_unique<Root>()));
    EXPECT_EQ(Root::Instance(), &root);
    // Its own creation afterwards meets itself registered and keeps it.
    World::CallOnCreate(o);
    world.Step();
    EXPECT_EQ(Root::Instance(), &root);
    EXPECT_NE(o.GetComponent<Root>(), nullptr);
}

TEST_F(SceneSingletonTest, SecondComponentRemovesItselfAndLeavesItsObject) {
    Root& first = MakeRoot(1);
    Root& second = MakeRoot(2);
    // Separate Refs to the object and its component show that only the component goes and its
    // object stays.
    Ref<GameObject> secondObject(second.gameObject());
    Ref<Root> secondRef(second);
    EXPECT_EQ(Root::Instance(), &first);
    world.Step();
    EXPECT_FALSE(secondRef);
    ASSERT_TRUE(secondObject);
    EXPECT_EQ(secondObject->GetComponent<Root>(), nullptr);
    EXPECT_EQ(Root::Instance(), &first);
}

TEST_F(SceneSingletonTest, DestroyedRegistrationSearchesAgain) {
    Root& first = MakeRoot(1);
    GameObject& spare = scene.CreateObject("spare");
    // Left uncreated, so it neither registers nor removes itself as a duplicate while the first is
    // alive; only a later search can find it.
    auto& other = static_cast<Root&>(spare.AddComponentUncreated(std::make_unique<Root>()));
    EXPECT_EQ(Root::Instance(), &first);

    world.Destroy(first.gameObject());
    world.Step();
    EXPECT_EQ(Root::Instance(), &other);

    world.Destroy(spare);
    world.Step();
    // Both components are gone now, so the renewed search fails instead of returning the old
    // registration.
    EXPECT_THROW(Root::Instance(), NullReferenceException);
}

TEST_F(SceneSingletonTest, HiddenComponentIsNotFoundBySearch) {
    GameObject& o = scene.CreateObject("root");
    o.AddComponentUncreated(std::make_unique<Root>());
    // The component exists but its object is inactive, and the search passes over it.
    o.SetActive(false);
    EXPECT_THROW(Root::Instance(), NullReferenceException);
}

TEST_F(SceneSingletonTest, KeptAcrossLoadsAndTheNewcomerOfTheNextSceneRemovesItself) {
    Root& kept = MakeRoot(1, true);
    EXPECT_EQ(kept.gameObject().scene()->name(), World::kPersistentSceneName);

    world.UnloadAllScenes();  // what a single scene load does
    Scene& next = world.CreateScene("Next");
    // Placed in the new scene explicitly, because the fixture's own scene has just been unloaded.
    // It also asks to be kept, yet as a duplicate it still has to go.
    Root& newcomer = MakeRoot(2, true, &next);
    Ref<Root> newcomerRef(newcomer);
    world.Step();
    EXPECT_FALSE(newcomerRef);
    EXPECT_EQ(Root::Instance(), &kept);
}

TEST_F(SceneSingletonTest, ComponentFoundBySearchIsKeptAcrossLoadsWhenAsked) {
    GameObject& o = scene.CreateObject("root");
    auto& root = static_cast<Root&>(o.AddComponentUncreated(std::make_unique<Root>()));
    root.dontDestroyOnLoad = true;
    // Creation has not run, so this read must both register the component and apply
    // dontDestroyOnLoad; the unload that follows would otherwise take the object with its scene.
    EXPECT_EQ(Root::Instance(), &root);
    world.UnloadAllScenes();
    EXPECT_EQ(Root::Instance(), &root);
}

TEST_F(SceneSingletonTest, EachTypeHasItsOwnRegistration) {
    Root& root = MakeRoot(1);
    // A registered Root must not satisfy a request for Hud, and registering a Hud afterwards must
    // leave Root's entry as it was.
    EXPECT_THROW(Hud::Instance(), NullReferenceException);
    GameObject& o = scene.CreateObject("hud");
    auto& hud = o.AddComponent<Hud>();
    EXPECT_EQ(Hud::Instance(), &hud);
    EXPECT_EQ(Root::Instance(), &root);
}

TEST_F(SceneSingletonTest, FieldIsListedForSceneFilesAndCopies) {
    Root& root = MakeRoot(1, true);
    GameObject& copy = world.Instantiate(root.gameObject());
    // The copy is a duplicate and removes itself, but its field was copied first.
    EXPECT_TRUE(copy.GetComponent<Root>()->dontDestroyOnLoad);
}

}  // namespace
