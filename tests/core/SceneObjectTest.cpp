/*
 * Builds small scenes, steps the world by hand and compares what the components wrote to a shared
 * journal, or what handles and queries report, with the expected state. Probes note their hooks as
 * tag:hook, so one vector comparison checks both which calls came and their order. Structural
 * changes are mostly observed across a Step, because destruction and the first calls of new
 * objects wait for a frame boundary. The later tests need no fixture: they cover world services,
 * and handles whose target is dead or whose type is only declared.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "TestComponents.h"

namespace core_test {
namespace {

// Makes one object from inside the update pass, to show when a newcomer gets its first calls.
class Spawner final : public Component {
    SKYHAND_COMPONENT(Spawner)
public:
    std::vector<std::string>* journal = nullptr;
    bool spawned = false;
    void Update() override {
        if (spawned)
            return;
        // Without this flag the second Step would make another object.
        spawned = true;
        auto& p = gameObject().scene()->CreateObject("late").AddComponent<Probe>();
        // Set after AddComponent has returned, so a create hook run inside it would find no
        // journal and note nothing.
        p.tag = "late";
        p.journal = journal;
    }
};

struct SceneFixture : ::testing::Test {
    std::vector<std::string> journal;  // outlives the world, whose teardown still writes to it
    World world;
    Scene& scene = world.CreateScene("Level");

    // Adds the probe without its create hook, so tag and journal are in place before any hook can
    // run. Journals therefore hold no create entry unless a test calls CallOnCreate itself.
    Probe& MakeProbe(const std::string& tag, GameObject* parent = nullptr) {
        GameObject& o = scene.CreateObject(tag, parent);
        auto& p = static_cast<Probe&>(o.AddComponentUncreated(std::make_unique<Probe>()));
        p.tag = tag;
        p.journal = &journal;
        return p;
    }
};

TEST_F(SceneFixture, HooksRunInFrameOrderAndQueryOrder) {
    Probe& a = MakeProbe("a");
    MakeProbe("a1", &a.gameObject());
    MakeProbe("b");
    // Covers the object and its children, parent first. The probe b lies outside that tree, so the
    // journal has no b:create.
    World::CallOnCreate(a.gameObject());
    world.Step();
    // A pass finishes over all objects before the next begins: b starts before a updates.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:create", "a1:create", "a:start", "a1:start", "b:start", "a:update",
                                        "a1:update", "b:update", "a:late", "a1:late", "b:late"}));
}

TEST_F(SceneFixture, HiddenObjectsAndDisabledComponentsGetNoFrameCalls) {
    Probe& a = MakeProbe("a");
    Probe& b = MakeProbe("b");
    a.gameObject().SetActive(false);
    b.SetEnabled(false);
    world.Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(world.FindObjectsOfType<Probe>().empty());
    // Passing true also counts the probe on the hidden object and the disabled one.
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 2u);
    a.gameObject().SetActive(true);
    world.Step();
    // The start was held back, not lost: it comes in the first frame that a is active. The
    // disabled b still gets nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:start", "a:update", "a:late"}));
}

TEST_F(SceneFixture, DestroyIsDeferredAndRefsReadAsNoneAfterwards) {
    Probe& a = MakeProbe("a");
    Probe& child = MakeProbe("child", &a.gameObject());
    Ref<Probe> ref(a);
    Ref<Probe> childRef(child);
    Ref<GameObject> objectRef(a.gameObject());
    world.Destroy(a.gameObject());
    world.Destroy(a.gameObject());  // twice is harmless
    EXPECT_TRUE(ref);               // still there until the end of the frame
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(ref.Get(), nullptr);
    // Two Destroy calls still give one destroy hook, and the child goes with its parent without
    // being named.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:destroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child:destroy"), 1);
    // A new object in the freed slot is not mistaken for the old one.
    MakeProbe("c");
    EXPECT_FALSE(ref);
    // Dead handles keep who they named: two to different objects differ, copies stay equal, and
    // each still reads as none.
    EXPECT_NE(ref, childRef);
    EXPECT_EQ(ref, Ref<Probe>(ref));
    // Comparing two refs compares identities, while comparing with nullptr asks whether the target
    // lives. A dead ref therefore differs from an empty one, yet both equal nullptr.
    EXPECT_NE(ref, Ref<Probe>());
    EXPECT_TRUE(ref == nullptr);
}

TEST_F(SceneFixture, DestroyingAComponentKeepsItsObject) {
    Probe& a = MakeProbe("a");
    Ref<Probe> ref(a);
    // Taken before the Step, because the probe can't be asked for its object once it is gone.
    GameObject& object = a.gameObject();
    a.Destroy();
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(object.components().size(), 1u);  // the Transform
}

TEST_F(SceneFixture, InstantiateCopiesFieldsAndPointsInnerReferencesAtTheCopies) {
    Probe& outside = MakeProbe("outside");
    Probe& root = MakeProbe("root");
    Probe& inner = MakeProbe("inner", &root.gameObject());
    root.health = 42;
    // These two refs point inside the copied tree and inner's buddy points out of it, so both
    // treatments are exercised.
    root.buddy = Ref<Probe>(inner);
    root.marker = Ref<GameObject>(inner.gameObject());
    inner.buddy = Ref<Probe>(outside);
    inner.gameObject().transform().SetLocalPosition({0, 1, 0});
    inner.gameObject().SetActive(false);

    GameObject& copy = world.Instantiate(root.gameObject(), Vector3(5, 0, 0), math::Euler({0, 90, 0}));
    auto* copyRoot = copy.GetComponent<Probe>();
    auto* copyInner = copy.transform().GetChild(0)->gameObject().GetComponent<Probe>();
    ASSERT_NE(copyRoot, nullptr);
    ASSERT_NE(copyInner, nullptr);
    EXPECT_EQ(copyRoot->health, 42);
    EXPECT_EQ(copyRoot->tag, "root");
    EXPECT_EQ(copyRoot->buddy.Get(), copyInner);  // inside: remapped
    EXPECT_EQ(copyRoot->marker.Get(), &copyInner->gameObject());
    EXPECT_EQ(copyInner->buddy.Get(), &outside);  // outside: kept
    EXPECT_FALSE(copyInner->gameObject().activeSelf());
    // The inner object sits at (0, 1, 0) under the root, on the axis of the 90 degree turn, so
    // only the move shows: (5, 0, 0) + (0, 1, 0) = (5, 1, 0).
    const Vector3 p = copyInner->transform().position();
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);
    // OnCreate ran on the copy; the copy's fields were set before it.
    EXPECT_EQ(copyRoot->journal, nullptr);  // the journal pointer is not an editor field
}

TEST_F(SceneFixture, ObjectsMadeDuringPlayStartAtTheNextFrame) {
    auto& spawner = scene.CreateObject("spawner").AddComponent<Spawner>();
    spawner.journal = &journal;
    world.Step();
    // The late pass of this frame runs after the object was made, and it too leaves the newcomer
    // out.
    EXPECT_TRUE(journal.empty());  // not updated in the frame it was made
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"late:start", "late:update", "late:late"}));
}

TEST_F(SceneFixture, TransformsFollowTheirParentAndReparentKeepsTheWorldPose) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent);
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    child.transform().SetLocalPosition({0, 0, 1});  // one unit along the parent's forward
    const Vector3 world1 = child.transform().position();
    // A yaw of 90 degrees turns forward from +Z to +X, so the child's one unit lands at 10 + 1 =
    // 11 on x and 0 on z.
    EXPECT_NEAR(world1.x, 11, 1e-5);
    EXPECT_NEAR(world1.z, 0, 1e-5);

    child.transform().SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 11, 1e-5);
    // With no parent the child becomes a root of the scene beside its former parent.
    EXPECT_EQ(scene.roots().size(), 2u);
    EXPECT_EQ(parent.transform().Find("child"), nullptr);

    // The target is 10 units along +Z from the child at (11, 0, 0), so forward must come out as
    // (0, 0, 1).
    child.transform().LookAt({11, 0, 10});
    const Vector3 f = child.transform().forward();
    EXPECT_NEAR(f.z, 1, 1e-5);
}

TEST_F(SceneFixture, KeptObjectsSurviveUnloadingAndComeLastInQueries) {
    Probe& kept = MakeProbe("kept");
    Probe& gone = MakeProbe("gone");
    Scene& second = world.CreateScene("Second");
    auto& other = second.CreateObject("other").AddComponent<Probe>();
    other.tag = "other";
    world.DontDestroyOnLoad(kept.gameObject());
    auto order = world.FindObjectsOfType<Probe>();
    ASSERT_EQ(order.size(), 3u);
    // The kept probe was made first but is listed after the probes of both scenes.
    EXPECT_EQ(order[0], &gone);
    EXPECT_EQ(order[1], &other);
    EXPECT_EQ(order[2], &kept);

    Ref<Probe> goneRef(gone), keptRef(kept);
    world.UnloadAllScenes();
    // Unloading takes effect at once: no Step is needed before the ref reads as none, unlike with
    // Destroy.
    EXPECT_FALSE(goneRef);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(world.FindScene("Level"), nullptr);
}

}  // namespace
}  // namespace core_test

namespace core_test {
namespace {

// A service is built from the world that owns it, hence the constructor taking a World.
struct Counter {
    explicit Counter(World& w) : world(&w) {}
    World* world;
    int uses = 0;
};

TEST(WorldServices, MadeOnceOnFirstUseWithTheWorld) {
    World world;
    // Looking a service up doesn't make it; only Service does, on its first call. Later calls
    // return the same object, so uses reaches 2.
    EXPECT_EQ(world.FindService<Counter>(), nullptr);
    world.Service<Counter>().uses++;
    world.Service<Counter>().uses++;
    EXPECT_EQ(world.Service<Counter>().uses, 2);
    EXPECT_EQ(world.Service<Counter>().world, &world);
}

}  // namespace
}  // namespace core_test

// Never defined: a handle to it must still be declarable, copyable and readable.
class OnlyDeclared;

namespace core_test {
namespace {

struct HoldsAHandle {
    platform::Ref<OnlyDeclared> target;
};
// Holds only while Ref keeps plain copying and destruction that never need the target's
// definition. Giving Ref its own copy constructor or destructor would break the build here.
static_assert(std::is_trivially_copyable_v<HoldsAHandle>);
static_assert(!std::is_polymorphic_v<platform::Ref<GameObject>>);

TEST(RefCopies, AHandleToAnOnlyDeclaredTypeCopiesAndReadsAsNone) {
    // Has no initializer, so Ref's own defaults must make the handle empty.
    HoldsAHandle held;
    const HoldsAHandle copy = held;
    EXPECT_FALSE(copy.target);
    EXPECT_TRUE(copy.target.IsNone());
    EXPECT_EQ(copy.target.Id(), platform::ObjectId{});
}

TEST(RefCopies, ACopyOfADeadRefKeepsItsIdentity) {
    World world;
    Scene& scene = world.CreateScene("S");
    Ref<GameObject> a(scene.CreateObject("a"));
    Ref<GameObject> b(scene.CreateObject("b"));
    world.Destroy(*a);
    world.Destroy(*b);
    world.Step();
    // Copied after both targets are gone, so the copy must carry the stored identity over without
    // going through the object.
    std::vector<Ref<GameObject>> dead{a, b};
    EXPECT_FALSE(dead[0]);
    EXPECT_EQ(dead[0].Id(), a.Id());
    EXPECT_NE(dead[0].Id(), dead[1].Id());
}

}  // namespace
}  // namespace core_test
