/*
 * Exercises coroutines that a component starts and the world resumes once per step, mostly by
 * comparing the ordered strings they append to `steps`. Runner supplies most of the coroutine
 * bodies, and RoutineFixture a world with one object that carries a Runner. A routine runs to its
 * first co_await inside StartRoutine, and its later parts run in the routine phase of world.Step,
 * so the tests start routines, step the world and then read what was noted. Handles are checked
 * through world.routines(), which also gives the number of live routines.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TestComponents.h"
#include "platform/log/CaptureLogSink.h"

namespace core_test {
namespace {

class Runner final : public Component {
    SKYHAND_COMPONENT(Runner)

public:
    std::vector<std::string> steps;
    RoutineHandle self;

    // Leaves frames + 1 entries when it runs to its end: "a" with 2 frames notes a0 in the start
    // call, a1 on the first step and a-end on the second. The name is taken by value so that the
    // coroutine keeps its own copy; a reference to the caller's temporary would dangle after the
    // first suspension.
    Routine CountFrames(std::string name, int frames) {
        for (int i = 0; i < frames; ++i) {
            steps.push_back(name + std::to_string(i));
            co_await NextFrame{};
        }
        steps.push_back(name + "-end");
    }
    // Has no end of its own, so it lives until it is stopped or its world goes. It notes the frame
    // number, which shows the exact frame of each wake.
    Routine EverySeconds(float seconds) {
        while (true) {
            steps.push_back("t=" + std::to_string(Time::frameCount()));
            co_await WaitSeconds{seconds};
        }
    }
    Routine StopsItself() {
        steps.push_back("before");
        StopRoutine(self);
        steps.push_back("after-stop-same-step");
        co_await NextFrame{};
        steps.push_back("never");
    }
    // The error comes after a suspension, so it is raised while the world resumes the routine and
    // not inside StartRoutine.
    Routine Throws() {
        steps.push_back("throwing");
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

// Member order matters: each one is built from a member above it.
struct RoutineFixture : ::testing::Test {
    World world;
    Scene& scene = world.CreateScene("Test");
    GameObject& object = scene.CreateObject("runner");
    Runner& runner = object.AddComponent<Runner>();
};

TEST_F(RoutineFixture, FirstStepRunsInsideStartAndLaterStepsOncePerFrame) {
    runner.StartRoutine(runner.CountFrames("a", 2));
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"a0"}));
    world.Step();
    world.Step();
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"a0", "a1", "a-end"}));
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineFixture, RoutinesResumeInStartOrder) {
    runner.StartRoutine(runner.CountFrames("a", 2));
    runner.StartRoutine(runner.CountFrames("b", 2));
    world.Step();
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"a0", "b0", "a1", "b1"}));
}

TEST_F(RoutineFixture, WaitSecondsUsesTheFrameClock) {
    world.SetFixedDeltaTime(0.25f);
    // At 0.25 s a frame, a wait of 0.5 s takes two frames, so four steps wake it at frames 2 and
    // 4. Both numbers are exact in binary, so rounding cannot shift a wake by a frame.
    runner.StartRoutine(runner.EverySeconds(0.5f));
    world.StepFrames(4);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"t=0", "t=2", "t=4"}));
}

TEST_F(RoutineFixture, StoppingCases) {
    // Stop by handle, stop of an ended routine, stop from inside its own step.
    RoutineHandle h = runner.StartRoutine(runner.CountFrames("a", 5));
    runner.StopRoutine(h);
    world.Step();
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"a0"}));
    runner.StopRoutine(h);  // already ended: nothing happens
    // A default handle names no routine, and stopping it must do nothing.
    runner.StopRoutine({});

    runner.steps.clear();
    runner.self = {};
    // The handle is only known after Start returns, so the routine stops itself on frame 1.
    struct Later {
        static Routine Run(Runner* r) {
            co_await NextFrame{};
            r->steps.push_back("later");
            r->StopRoutine(r->self);
            // Stopping does not cut the running step short. The code goes on to the next co_await
            // and is not resumed from there, so this line is noted and "never" is not.
            r->steps.push_back("same-step");
            co_await NextFrame{};
            r->steps.push_back("never");
        }
    };
    runner.self = runner.StartRoutine(Later::Run(&runner));
    world.StepFrames(3);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"later", "same-step"}));
    EXPECT_FALSE(world.routines().IsRunning(runner.self));
}

// Routines end and start over and over, reusing what the ended ones left: each handle still
// names its own routine only, and an old handle stays harmless.
TEST_F(RoutineFixture, HandlesNameTheirOwnRoutineThroughManyStartsAndEnds) {
    std::vector<RoutineHandle> ended;
    for (int round = 0; round < 3; ++round) {
        std::vector<RoutineHandle> handles;
        for (int i = 0; i < 40; ++i)
            handles.push_back(runner.StartRoutine(runner.CountFrames("r", 3)));
        // Old handles are stopped while the new routines are live. If a handle were matched by a
        // reused slot alone, this would end a new routine, and the odd-numbered checks below would
        // fail.
        for (const RoutineHandle& old : ended) {
            runner.StopRoutine(old);
            EXPECT_FALSE(world.routines().IsRunning(old));
        }
        for (std::size_t i = 0; i < handles.size(); i += 2)
            runner.StopRoutine(handles[i]);
        for (std::size_t i = 0; i < handles.size(); ++i)
            EXPECT_EQ(world.routines().IsRunning(handles[i]), i % 2 == 1)
                << "round " << round << ", routine " << i;
        // r0 ran at the start, r1 and r2 take the first two steps and r-end the third, so four
        // steps are enough for all survivors to finish.
        world.StepFrames(4);
        EXPECT_EQ(world.routines().Count(), 0u);
        ended.insert(ended.end(), handles.begin(), handles.end());
    }
    // 120 started; the 60 left running took their 3 steps and ended.
    EXPECT_EQ(std::count(runner.steps.begin(), runner.steps.end(), "r-end"), 60);
}

TEST_F(RoutineFixture, StopAllAndHidingStopEveryRoutineOfTheComponent) {
    runner.StartRoutine(runner.CountFrames("a", 5));
    runner.StartRoutine(runner.CountFrames("b", 5));
    runner.StopAllRoutines();
    world.Step();
    // These are a0 and b0, noted inside the two start calls.
    EXPECT_EQ(runner.steps.size(), 2u);

    GameObject& child = scene.CreateObject("child", &object);
    Runner& inner = child.AddComponent<Runner>();
    inner.StartRoutine(inner.CountFrames("c", 5));
    runner.StartRoutine(runner.CountFrames("d", 5));
    object.SetActive(false);  // hides the child too
    // Showing the object again must not revive anything: hiding ends routines, it does not pause
    // them.
    object.SetActive(true);
    world.StepFrames(2);
    EXPECT_EQ(inner.steps, (std::vector<std::string>{"c0"}));
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineFixture, StartOnAHiddenObjectRunsNothing) {
    CaptureLogSink log;
    ScopedLogSink scoped(log);
    object.SetActive(false);
    // Calling CountFrames only creates the routine; its body waits for StartRoutine to run it. A
    // refused start therefore leaves `steps` empty and returns a handle that tests false.
    EXPECT_FALSE(runner.StartRoutine(runner.CountFrames("a", 1)));
    EXPECT_TRUE(runner.steps.empty());
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
}

TEST_F(RoutineFixture, AnErrorEndsOnlyThatRoutine) {
    CaptureLogSink log;
    ScopedLogSink scoped(log);
    runner.StartRoutine(runner.Throws());
    // Started after the failing routine, so it comes later in the same phase and must still get
    // its turn there. It reaches a-end on the third step.
    runner.StartRoutine(runner.CountFrames("a", 3));
    world.StepFrames(3);
    EXPECT_TRUE(log.Contains("Routine ended by an error: boom"));
    EXPECT_EQ(runner.steps.back(), "a-end");
}

TEST_F(RoutineFixture, DestroyingTheComponentStopsItsRoutinesAtTheEndOfTheFrame) {
    runner.StartRoutine(runner.CountFrames("a", 5));
    world.Destroy(object);
    EXPECT_EQ(world.routines().Count(), 1u);  // destroy is deferred
    world.Step();
    EXPECT_EQ(world.routines().Count(), 0u);
}

// Starts one counting routine from the hook it is told, the first time that hook runs.
class StartsFromAHook final : public Component {
    SKYHAND_COMPONENT(StartsFromAHook)

public:
    bool fromOnStart = true;
    Runner* runner = nullptr;
    void OnStart() override {
        if (fromOnStart)
            Begin();
    }
    void Update() override {
        if (!fromOnStart)
            Begin();
    }

private:
    void Begin() {
        if (!begun_)
            runner->StartRoutine(runner->CountFrames("r", 3));
        begun_ = true;
    }
    // Update runs on every frame, so without this flag each frame would start another routine.
    bool begun_ = false;
};

// The hooks run before the frame's routine phase: a routine they start must not take its second
// step in that same phase.
class RoutinesStartedFromHooks : public RoutineFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(RoutinesStartedFromHooks, TakeOneStepPerFrame) {
    StartsFromAHook& starter = object.AddComponent<StartsFromAHook>();
    starter.fromOnStart = GetParam();
    starter.runner = &runner;
    world.Step();
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"r0"}));
    world.Step();
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"r0", "r1"}));
}

INSTANTIATE_TEST_SUITE_P(Hooks, RoutinesStartedFromHooks, ::testing::Bool(),
                         [](const auto& c) { return c.param ? "OnStart" : "Update"; });

}  // namespace
}  // namespace core_test
