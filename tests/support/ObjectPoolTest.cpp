/*
 * Checks how an object pool creates, hands out, takes back and destroys copies of a template
 * component. Two pieces of the pool's state are followed throughout: Capacity, which counts the
 * tracked items whether waiting or in use, and InactiveCount, which counts those waiting. Pop
 * takes from the front of the waiting queue and Push adds to its end, so many tests read the order
 * from successive Pops. Destroyed objects go at the end of a frame, so a test calls world.Step
 * before it expects a Ref to read as gone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/ObjectPool.h"

namespace {

using namespace platform;
using Pooling::ObjectPool;

class Shell final : public Component {
    SKYHAND_COMPONENT(Shell)
public:
    int damage = 0;
    void Fields(Archive& ar) override { ar("damage", damage); }
};

struct ObjectPoolTest : ::testing::Test {
    // Members are initialised in declaration order: the scene needs the world, and MakeShell,
    // called for the prefab, already uses the scene. Moving prefab above scene would use an
    // unbound reference.
    World world;
    Scene& scene = world.CreateScene("Level");
    Shell& prefab = MakeShell("ShellTemplate", 7);
    GameObject& park = scene.CreateObject("Park");

    Shell& MakeShell(const std::string& name, int damage) {
        Shell& s = scene.CreateObject(name).AddComponent<Shell>();
        s.damage = damage;
        return s;
    }
    static bool Shown(Shell* s) { return s->gameObject().activeSelf(); }
    // Items still alive after the end of the frame's destroys.
    static int Alive(const std::vector<Ref<Shell>>& items) {
        return static_cast<int>(
            std::count_if(items.begin(), items.end(), [](const Ref<Shell>& r) { return bool(r); }));
    }
};

TEST_F(ObjectPoolTest, InitialCapacityMakesParkedHiddenCopies) {
    ObjectPool<Shell> pool(&prefab, 3, &park.transform());
    EXPECT_EQ(pool.Capacity(), 3);
    EXPECT_EQ(pool.InactiveCount(), 3);
    EXPECT_EQ(pool.Prefab(), &prefab);
    EXPECT_EQ(pool.Parent(), &park.transform());
    ASSERT_EQ(park.children().size(), 3u);
    for (const auto& child : park.children()) {
        EXPECT_FALSE(child->activeSelf());
        EXPECT_EQ(child->GetComponent<Shell>()->damage, 7);  // a copy of the template's fields
    }
    // Copies are made hidden without hiding the template they come from.
    EXPECT_TRUE(prefab.gameObject().activeSelf());
}

TEST_F(ObjectPoolTest, EmptyPoolGrowsByExactlyOneWhenEveryItemIsInUse) {
    // With only a template given, the pool starts empty and has no parent, so each Pop here has to
    // create its item.
    ObjectPool<Shell> pool(&prefab);
    EXPECT_EQ(pool.Capacity(), 0);
    Shell* a = pool.Pop();
    EXPECT_EQ(pool.Capacity(), 1);
    Shell* b = pool.Pop();
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.Capacity(), 2);
    EXPECT_EQ(pool.InactiveCount(), 0);
}

TEST_F(ObjectPoolTest, PopHandsOutOldestFirstShownOrHiddenAsAsked) {
    ObjectPool<Shell> pool(&prefab, 2, &park.transform());
    // The children stand in creation order, so index 0 is the oldest item and the one Pop must
    // return first.
    Shell* first = park.children()[0]->GetComponent<Shell>();
    Shell* second = park.children()[1]->GetComponent<Shell>();
    Shell* hidden = pool.Pop(false);
    EXPECT_EQ(hidden, first);
    EXPECT_FALSE(Shown(hidden));
    Shell* shown = pool.Pop(true);
    EXPECT_EQ(shown, second);
    EXPECT_TRUE(Shown(shown));
    // The caller moved the item away; Push parks it again, keeping its local values.
    shown->transform().SetParent(nullptr);
    shown->transform().SetLocalPosition({4, 5, 6});
    // Moving the parent tells the two ways of reparenting apart: keeping the world position would
    // turn local (4, 5, 6) into (-96, 5, 6), while keeping local values leaves it as it was.
    park.transform().SetPosition({100, 0, 0});
    pool.Push(shown);
    EXPECT_EQ(shown->transform().parent(), &park.transform());
    EXPECT_EQ(shown->transform().localPosition(), Vector3(4, 5, 6));
    EXPECT_FALSE(Shown(shown));
    EXPECT_EQ(pool.InactiveCount(), 1);
}

TEST_F(ObjectPoolTest, WithoutParentItemsAreParkedAtTheTopLevel) {
    GameObject& holder = scene.CreateObject("holder");
    Shell& loose = scene.CreateObject("loose", &holder).AddComponent<Shell>();
    ObjectPool<Shell> pool(&prefab);
    // The item starts under another object, so a null parent afterwards can only come from Push;
    // it leaves its holder but stays in the same scene.
    pool.Push(&loose);
    EXPECT_EQ(loose.transform().parent(), nullptr);
    EXPECT_EQ(loose.gameObject().scene(), &scene);
}

TEST_F(ObjectPoolTest, NegativeCapacityActsAsZero) {
    ObjectPool<Shell> pool(&prefab, -5);
    EXPECT_EQ(pool.Capacity(), 0);
    // Growing to 2 first gives the negative value something to remove, so the setter is checked as
    // well as the constructor.
    pool.SetCapacity(2);
    pool.SetCapacity(-1);
    EXPECT_EQ(pool.Capacity(), 0);
}

TEST_F(ObjectPoolTest, ShrinkDestroysWaitingItemsOldestFirstThenItemsInUseFromTheFront) {
    ObjectPool<Shell> pool(&prefab, 4, &park.transform());
    std::vector<Ref<Shell>> made;
    for (const auto& child : park.children())
        made.emplace_back(child->GetComponent<Shell>());
    Shell* used0 = pool.Pop();  // made[0]
    Shell* used1 = pool.Pop();  // made[1]
    ASSERT_EQ(used0, made[0].Get());
    ASSERT_EQ(used1, made[1].Get());

    pool.SetCapacity(3);  // the oldest waiting one: made[2]
    // The pool drops its entry at once, but the object lives until the frame ends.
    world.Step();
    EXPECT_FALSE(made[2]);
    EXPECT_TRUE(made[3]);

    pool.SetCapacity(1);  // made[3] (waiting), then made[0] (in use, front of the tracked list)
    world.Step();
    EXPECT_FALSE(made[3]);
    EXPECT_FALSE(made[0]);
    EXPECT_TRUE(made[1]);
    // The survivor is made[1], which is still handed out, so it counts toward the capacity but not
    // as waiting.
    EXPECT_EQ(pool.Capacity(), 1);
    EXPECT_EQ(pool.InactiveCount(), 0);
}

TEST_F(ObjectPoolTest, ClearDestroysEveryTrackedItemWaitingOrInUse) {
    ObjectPool<Shell> pool(&prefab, 3, &park.transform());
    std::vector<Ref<Shell>> made;
    for (const auto& child : park.children())
        made.emplace_back(child->GetComponent<Shell>());
    // One item is taken out so that Clear meets both kinds: one in use and two waiting.
    pool.Pop();
    pool.Clear();
    world.Step();
    EXPECT_EQ(Alive(made), 0);
    EXPECT_EQ(pool.Capacity(), 0);
    EXPECT_EQ(pool.InactiveCount(), 0);
    // The template is not one of the tracked items, so clearing leaves it alive.
    EXPECT_TRUE(Ref<Shell>(prefab));
}

TEST_F(ObjectPoolTest, PushAdoptsForeignItemsOnceAndIgnoresGoneOnes) {
    ObjectPool<Shell> pool(&prefab, 1, &park.transform());
    Shell& foreign = MakeShell("foreign", 1);
    pool.Push(&foreign);
    // One item made by the pool plus the adopted one; the adopted item queues behind it, as the
    // next two Pops show.
    EXPECT_EQ(pool.Capacity(), 2);
    EXPECT_EQ(pool.Pop(), park.children()[0]->GetComponent<Shell>());
    EXPECT_EQ(pool.Pop(), &foreign);
    pool.Push(&foreign);  // tracked already: waits again, no second entry
    EXPECT_EQ(pool.Capacity(), 2);

    // Three kinds of missing item follow: an empty Ref, a Ref whose object has been destroyed, and
    // a null pointer inside an array. None may be tracked or queued.
    pool.Push(Ref<Shell>());
    Shell& doomed = MakeShell("doomed", 1);
    // Taken before the destroy, because the plain reference must not be used once the object is
    // gone.
    Ref<Shell> doomedRef(doomed);
    world.Destroy(doomed.gameObject());
    world.Step();
    pool.Push(doomedRef);
    std::vector<Shell*> none{nullptr};
    pool.Push(std::span<Shell* const>(none));
    EXPECT_EQ(pool.Capacity(), 2);
    // The one waiting is the foreign item pushed back above; the pool's own first item is still in
    // use.
    EXPECT_EQ(pool.InactiveCount(), 1);
}

TEST_F(ObjectPoolTest, PushOfAnArrayTakesItemsBackInOrder) {
    ObjectPool<Shell> pool(&prefab, 2);
    Shell* a = pool.Pop();
    Shell* b = pool.Pop();
    // Handing them back in reverse of their creation shows that the queue follows the array and
    // not the tracked order.
    std::vector<Shell*> back{b, a};
    pool.Push(std::span<Shell* const>(back));
    EXPECT_EQ(pool.Pop(), b);
    EXPECT_EQ(pool.Pop(), a);
}

TEST_F(ObjectPoolTest, PushAllTakesBackEachItemInUseOnce) {
    ObjectPool<Shell> pool(&prefab, 3, &park.transform());
    Shell* a = pool.Pop();
    Shell* b = pool.Pop();
    pool.PushAll();
    // One was still waiting and two come back, which makes 3; queuing the waiting one again would
    // give 4.
    EXPECT_EQ(pool.InactiveCount(), 3);
    EXPECT_EQ(pool.Capacity(), 3);
    EXPECT_FALSE(Shown(a));
    EXPECT_FALSE(Shown(b));
    // The one that was waiting comes first, then the taken-back ones in tracked order.
    Shell* c = pool.Pop();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(pool.Pop(), a);
    EXPECT_EQ(pool.Pop(), b);
}

TEST_F(ObjectPoolTest, PopSkipsWaitingItemsDestroyedElsewhereAndHandsOutAShownOne) {
    ObjectPool<Shell> pool(&prefab, 2, &park.transform());
    Ref<Shell> first(park.children()[0]->GetComponent<Shell>());
    Ref<Shell> second(park.children()[1]->GetComponent<Shell>());
    // Destroyed behind the pool's back, so its dead entry is still at the front of the queue when
    // Pop runs.
    world.Destroy(first->gameObject());
    world.Step();
    // Skipping a dead entry switches the result on, whatever was asked.
    Shell* got = pool.Pop(false);
    EXPECT_EQ(got, second.Get());
    EXPECT_TRUE(Shown(got));
    EXPECT_EQ(pool.Capacity(), 2);  // the dead entry stays tracked

    world.Destroy(second->gameObject());
    world.Step();
    pool.Push(second);  // gone: ignored
    Shell* fresh = pool.Pop();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(Shown(fresh));
    // Two dead entries stay tracked and the queue holds nothing usable, so Pop creates a new item:
    // 2 + 1 = 3.
    EXPECT_EQ(pool.Capacity(), 3);
}

TEST_F(ObjectPoolTest, ShrinkPastEntriesDestroyedElsewhereEnds) {
    ObjectPool<Shell> pool(&prefab, 4, &park.transform());
    std::vector<Ref<Shell>> made;
    for (const auto& child : park.children())
        made.emplace_back(child->GetComponent<Shell>());
    pool.Pop();                            // made[0] in use
    pool.Pop();                            // made[1] in use
    world.Destroy(made[0]->gameObject());  // in use, gone
    world.Destroy(made[2]->gameObject());  // waiting, gone
    world.Step();

    // Three of the four entries must go: the waiting made[2] and made[3], then made[0] from the
    // front of the tracked list. Two of them are already dead and still have to count as removed
    // for the shrink to stop at made[1].
    pool.SetCapacity(1);
    EXPECT_EQ(pool.Capacity(), 1);
    world.Step();
    EXPECT_FALSE(made[3]);
    EXPECT_TRUE(made[1]);  // the one left, still in use

    pool.Clear();
    world.Step();
    EXPECT_EQ(Alive(made), 0);
    EXPECT_EQ(pool.Capacity(), 0);
}

TEST_F(ObjectPoolTest, DoCreateObjectMakesOneItemPerFrame) {
    ObjectPool<Shell> pool(&prefab);
    // Only hosts the routine; this Shell sits on the park object itself and is not an item of the
    // pool.
    Component& runner = park.AddComponent<Shell>();
    runner.StartRoutine(pool.DoCreateObject(3));
    // The first item is made as soon as the routine starts, before any frame passes; each Step
    // then adds one until there are 3.
    EXPECT_EQ(pool.Capacity(), 1);
    world.Step();
    EXPECT_EQ(pool.Capacity(), 2);
    world.Step();
    EXPECT_EQ(pool.Capacity(), 3);
    // Extra frames show that the routine has ended, and the items it made are all waiting.
    world.StepFrames(3);
    EXPECT_EQ(pool.Capacity(), 3);
    EXPECT_EQ(pool.InactiveCount(), 3);

    // Zero and negative counts create nothing at the start, where a count of 3 had already made
    // its first item.
    runner.StartRoutine(pool.DoCreateObject(0));
    runner.StartRoutine(pool.DoCreateObject(-2));
    EXPECT_EQ(pool.Capacity(), 3);
}

TEST_F(ObjectPoolTest, MissingTemplateIsAClearError) {
    Ref<Shell> gone;
    {
        Shell& temp = MakeShell("temp", 0);
        gone = temp;
        world.Destroy(temp.gameObject());
        world.Step();
    }
    // Construction succeeds because an empty pool copies nothing yet; the missing template is
    // reported by the first Pop that needs a new item.
    ObjectPool<Shell> pool(gone.Get());
    EXPECT_THROW(pool.Pop(), std::logic_error);
}

}  // namespace
