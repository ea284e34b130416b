/*
 * Drives coroutine tasks through the frame updates of a world. The helper coroutines note the
 * frame number when a wait ends, so a test can tell in which step it ended and whether it
 * completed or was cancelled. A task runs at once up to its first wait; after that its wait is
 * checked during world.Step, and co_await yields false if the token was cancelled. The later tests
 * build on this with waits tied to an owner, errors, tasks that await other tasks, and worlds
 * destroyed while tasks still wait.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/core/OwnerWait.h"
#include "platform/log/CaptureLogSink.h"

namespace core_test {
namespace {

struct TaskFixture : ::testing::Test {
    World world;
    std::vector<std::string> journal;
};

// The name is copied into the coroutine because it is needed after the wait. The journal is only
// pointed to, so it must outlive any resumption of the task.
Task DelayThenNote(std::vector<std::string>* journal, std::string name, int ms,
                   CancellationToken token = {}) {
    journal->push_back(name + ":start");
    const bool completed = co_await Delay(ms, token);
    journal->push_back(name + (completed ? ":done@" : ":cancelled@") + std::to_string(Time::frameCount()));
}

// The flag is read through its pointer at each check, so a test can raise it between steps; the
// bool must live as long as the wait. Unlike DelayThenNote, nothing is noted at the start.
Task WaitForFlag(std::vector<std::string>* journal, std::string name, const bool* flag,
                 CancellationToken token = {}) {
    const bool completed = co_await WaitWhile([flag] { return !*flag; }, token);
    journal->push_back(name + (completed ? ":done@" : ":cancelled@") + std::to_string(Time::frameCount()));
}

TEST_F(TaskFixture, StartsAtOnceAndResumesAtAFrameUpdateNeverInsideTheCall) {
    bool flag = true;  // the condition is already false: still not resumed inside the call
    WaitForFlag(&journal, "w", &flag);
    DelayThenNote(&journal, "d", 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"d:start"}));
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"d:start", "w:done@1", "d:done@1"}));
}

TEST_F(TaskFixture, DelayEndsAtTheFirstFrameItsGameTimeHasPassed) {
    world.SetFixedDeltaTime(1.0f / 60.0f);
    DelayThenNote(&journal, "d", 500);
    // 500 ms at 60 frames a second is 30 frames: after 29 the wait must still hold, and the next
    // step ends it.
    world.StepFrames(29);
    EXPECT_EQ(journal.size(), 1u);
    world.Step();
    EXPECT_EQ(journal.back(), "d:done@30");
}

TEST_F(TaskFixture, WaitsAreCheckedInRegistrationOrderAcrossPasses) {
    bool a = false, b = false;
    // State comes in as parameters, which the coroutine copies. Captures would stay in the lambda
    // object and dangle if it were gone when the task resumed.
    auto chain = [](std::vector<std::string>* j, const bool* first) -> Task {
        co_await Delay(0);
        j->push_back("chain:first-wait");
        co_await WaitWhile([first] { return !*first; });
        j->push_back("chain:second-wait");
    };
    chain(&journal, &a);
    WaitForFlag(&journal, "b", &b);
    world.Step();  // the chain passes its first wait and registers a second one after b's
    // Both conditions are met for the second step. b's wait is older than the chain's second one,
    // so b is noted first, although the chain was started before it.
    a = b = true;
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"chain:first-wait", "b:done@2", "chain:second-wait"}));
}

TEST_F(TaskFixture, CancellationIsSeenAtTheNextUpdateAndAffectsOnlyItsOwnSource) {
    CancellationTokenSource first, second;
    bool never = false;
    WaitForFlag(&journal, "a", &never, first.Token());
    WaitForFlag(&journal, "b", &never, second.Token());
    first.Cancel();
    // Cancel does not resume the waiting task inside the call; the next step does.
    EXPECT_TRUE(journal.empty());
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:cancelled@1"}));
    world.StepFrames(3);
    // Three more frames add nothing, because b listens to the other source and its flag stays
    // down.
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(TaskFixture, ATokenTiedToAComponentIsCancelledWhenItIsDestroyed) {
    Scene& scene = world.CreateScene("S");
    GameObject& object = scene.CreateObject("o");
    Probe& probe = object.AddComponent<Probe>();
    DelayThenNote(&journal, "d", 10000, probe.DestroyCancellationToken());
    world.Destroy(object);
    world.Step();  // destroyed at the end of this frame
    world.Step();  // seen here
    EXPECT_EQ(journal.back(), "d:cancelled@2");
}

// The owner's wait: a delay (ms >= 0) or a wait for `flag`, with an optional second token.
Task OwnerWaitThenNote(std::vector<std::string>* journal, Ref<Probe> owner, int ms, const bool* flag,
                       CancellationToken also) {
    // The owner is dereferenced before the first suspension, while it is still there; after the
    // wait only the handle is tested, since the owner may be gone. The second token reaches only
    // the condition form, so a delay here heeds the owner alone.
    OwnerWait wait = ms >= 0 ? OwnerWait(*owner, ms)
                             : OwnerWait(
                                   *owner, [flag] { return !*flag; }, also);
    const bool goOn = co_await wait;
    journal->push_back(std::string(goOn ? "go-on@" : "stop@") + std::to_string(Time::frameCount()) +
                       (owner ? "" : " owner-gone"));
}

struct OwnerWaitCase {
    const char* name;
    int delayMs;  // -1: wait while a flag is down
    bool destroyOwner, cancelSecondToken, raiseFlag;
    const char* expected;
};

class OwnerWaits : public TaskFixture, public ::testing::WithParamInterface<OwnerWaitCase> {};

TEST_P(OwnerWaits, GoOnOnlyWhenTheWaitCompletedAndTheOwnerLives) {
    const OwnerWaitCase& c = GetParam();
    Scene& scene = world.CreateScene("S");
    GameObject& object = scene.CreateObject("owner");
    Probe& probe = object.AddComponent<Probe>();
    bool flag = false;
    CancellationTokenSource second;
    // The task is already waiting when the lines below destroy the owner, cancel the token or
    // raise the flag, so each event meets a wait in progress.
    OwnerWaitThenNote(&journal, Ref<Probe>(probe), c.delayMs, &flag, second.Token());
    if (c.destroyOwner)
        world.Destroy(object);  // at the end of the first frame, seen at the second
    if (c.cancelSecondToken)
        second.Cancel();
    flag = c.raiseFlag;
    world.StepFrames(3);
    // Comparing the whole journal also shows that the task went on only once in three steps.
    EXPECT_EQ(journal, (std::vector<std::string>{c.expected}));
}

// Owner cases stop at frame 2 because the object goes at the end of frame 1, after that frame's
// waits were checked. In the last case the token and the condition are both ready at the same
// check, and cancellation wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, OwnerWaits,
    ::testing::Values(
        OwnerWaitCase{"DelayEnds", 0, false, false, false, "go-on@1"},
        OwnerWaitCase{"ConditionEnds", -1, false, false, true, "go-on@1"},
        OwnerWaitCase{"OwnerDestroyedInADelay", 10000, true, false, false, "stop@2 owner-gone"},
        OwnerWaitCase{"OwnerDestroyedInAConditionWait", -1, true, false, false, "stop@2 owner-gone"},
        OwnerWaitCase{"SecondTokenCancelled", -1, false, true, false, "stop@1"},
        OwnerWaitCase{"SecondTokenCancelledAsTheConditionEnds", -1, false, true, true, "stop@1"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(TaskFixture, AnUnhandledErrorIsLoggedAndTheLoopGoesOn) {
    CaptureLogSink log;
    ScopedLogSink scoped(log);
    auto failing = []() -> Task {
        co_await Delay(0);
        throw std::runtime_error("level failed to load");
    };
    failing();
    // Still waiting when the other task fails in the first step, so finishing in the second shows
    // that the loop went on.
    DelayThenNote(&journal, "d", 30);
    world.StepFrames(3);
    EXPECT_TRUE(log.Contains("Unhandled task error: level failed to load"));
    EXPECT_EQ(journal.back(), "d:done@2");
}

TEST_F(TaskFixture, AwaitingATaskResumesWhenItEndsAndRethrowsItsError) {
    auto inner = []() -> Task {
        co_await Delay(0);
        throw std::runtime_error("inner");
    };
    auto outer = [](std::vector<std::string>* j, Task (*make)()) -> Task {
        try {
            co_await make();
        } catch (const std::exception& e) {
            j->push_back(std::string("caught ") + e.what());
        }
    };
    // The plus turns the lambda, which captures nothing, into the plain function pointer that
    // `make` takes. One step is enough for the inner error to reach the outer catch.
    outer(&journal, +inner);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"caught inner"}));
}

TEST_F(TaskFixture, WhenAllEndsAfterTheLastTask) {
    auto all = [](std::vector<std::string>* j) -> Task {
        std::vector<Task> tasks;
        tasks.push_back(DelayThenNote(j, "short", 0));
        tasks.push_back(DelayThenNote(j, "long", 50));
        // Both tasks are already running when they are handed over, so their waits overlap and the
        // total is the longer delay, not the sum.
        co_await WhenAll(std::move(tasks));
        j->push_back("all@" + std::to_string(Time::frameCount()));
    };
    all(&journal);
    world.StepFrames(4);
    EXPECT_EQ(journal.back(), "all@3");
}

TEST(TaskTeardown, AWorldDestroyedWithTasksStillWaitingFreesThem) {
    std::vector<std::string> journal;
    {
        World world;
        auto nested = [](std::vector<std::string>* j) -> Task { co_await DelayThenNote(j, "n", 100000); };
        nested(&journal);
        // Declared after the world, so this Task object goes first, while its wait is still
        // registered there. The nested pair covers the other shape: a task waiting on a task, with
        // nobody holding either from outside.
        Task held = DelayThenNote(&journal, "held", 100000);
        world.Step();
    }
    EXPECT_EQ(journal.size(), 2u);  // started, never finished, no leak (checked under ASan)
}

}  // namespace
}  // namespace core_test

namespace core_test {
namespace {

TEST(TaskTeardown, AWorldMadeAndDestroyedInsideAnotherLeavesItsTasksRunning) {
    std::vector<std::string> journal;
    World outer;
    { World inner; }
    // Delay names no world, so the end of the inner one must leave the outer world in charge, or
    // outer.Step() would not resume this wait.
    DelayThenNote(&journal, "d", 0);
    outer.Step();
    EXPECT_EQ(journal.back(), "d:done@1");
}

}  // namespace
}  // namespace core_test
