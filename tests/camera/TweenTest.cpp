/*
 * Steps a world frame by frame and checks when a position tween arrives, stops and reports.
 * Starting a tween returns a handle, stepping the world moves the transform, and the handle tells
 * whether the tween is still playing or cancels it. The completion callback belongs to arrival
 * alone: a cancelled tween and one whose target is destroyed end without it.
 */
#include <gtest/gtest.h>

#include "platform/camera/Tween.h"
#include "platform/core/World.h"

namespace platform {
namespace {

class TweenTest : public ::testing::Test {
protected:
    World world;
    Scene& scene = world.CreateScene("Test");
    // Each member is made from the one above, so their order matters.
    GameObject& cameraObject = scene.CreateObject("camera");
    Transform& camera = cameraObject.transform();
};

TEST_F(TweenTest, ArrivesExactlyAtItsEndTimeAndCompletesOnce) {
    camera.SetPosition({2, 10, -4});
    int completions = 0;
    const TweenHandle tween = Tween::MovePosition(camera, {2, 20, -4}, 1.0f, [&] { ++completions; });
    EXPECT_TRUE(Tween::IsPlaying(tween));
    for (int frame = 1; frame <= 9; ++frame) {
        world.Step(0.1f);
        // Ten units in 1 s is one unit per step of 0.1 s: y is 11 after the first frame and 19
        // after the ninth.
        EXPECT_NEAR(camera.position().y, 10 + frame, 1e-4f) << "frame " << frame;
        EXPECT_EQ(completions, 0);
    }
    world.Step(0.1f);
    EXPECT_EQ(camera.position(), Vector3(2, 20, -4)) << "exactly at the end, not a rounding short";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tween::IsPlaying(tween));
    // Extra frames after arrival would show a second completion or a further move.
    world.StepFrames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(camera.position(), Vector3(2, 20, -4));
}

TEST_F(TweenTest, EndsOnTimeAtTheDefaultStep) {
    // 60 steps of 1/60 s sum to a hair over or under 1 s depending on rounding; either way the
    // tween arrives at frame 60, not 61.
    Tween::MovePosition(camera, {0, 5, 0}, 1.0f);
    // After 59 of 60 frames y is about 4.92.
    world.StepFrames(59);
    EXPECT_LT(camera.position().y, 5);
    world.Step();
    EXPECT_EQ(camera.position().y, 5);

    // Three steps of 0.1f sum to a few billionths less than 0.3f.
    Tween::MovePosition(camera, {0, 6, 0}, 0.3f);
    world.Step(0.1f);
    world.Step(0.1f);
    world.Step(0.1f);
    // Arrival has to allow for rounding in the summed time, or the tween would end only on a
    // fourth step.
    EXPECT_EQ(camera.position().y, 6);
}

TEST_F(TweenTest, CancelledTweenStopsWhereItIsWithoutCompleting) {
    bool completed = false;
    const TweenHandle tween = Tween::MovePosition(camera, {0, 0, 10}, 1.0f, [&] { completed = true; });
    world.StepFrames(30);
    const Vector3 stopped = camera.position();
    EXPECT_TRUE(Tween::Cancel(tween));
    EXPECT_FALSE(Tween::Cancel(tween)) << "cancelling twice is harmless";
    EXPECT_FALSE(Tween::IsPlaying(tween));
    world.StepFrames(60);
    EXPECT_EQ(camera.position(), stopped);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    bool completed = false;
    const TweenHandle tween = Tween::MovePosition(camera, {0, 0, 10}, 0.5f, [&] { completed = true; });
    world.Step();
    // The fixture's transform reference must not be used after this, so the rest asks only the
    // handle and the runner.
    world.Destroy(cameraObject);
    world.StepFrames(60);
    EXPECT_FALSE(Tween::IsPlaying(tween));
    EXPECT_FALSE(completed);
    // The runner has to drop the entry, not just skip it, or dead tweens would pile up.
    EXPECT_EQ(world.Service<TweenRunner>().Count(), 0u);
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenAndScenesMayUnload) {
    // A glide in two legs, the second started from the first one's completion.
    Tween::MovePosition(camera, {0, 1, 0}, 0.2f, [this] { Tween::MovePosition(camera, {0, 1, -1}, 0.2f); });
    world.StepFrames(12);
    // Twelve frames are the 0.2 s of the first leg. The second has started but not yet moved
    // anything.
    EXPECT_EQ(camera.position(), Vector3(0, 1, 0));
    world.StepFrames(12);
    EXPECT_EQ(camera.position(), Vector3(0, 1, -1));

    // The runner lives across scene loads: a new scene's tweens still run.
    world.UnloadAllScenes();
    // The fixture's scene and camera went with the unload, so a new scene and transform are used
    // from here on.
    Scene& next = world.CreateScene("Next");
    Transform& moved = next.CreateObject("camera").transform();
    Tween::MovePosition(moved, {3, 0, 0}, 0.1f);
    world.StepFrames(6);
    EXPECT_EQ(moved.position(), Vector3(3, 0, 0));
}

TEST_F(TweenTest, RefusesNonFiniteValues) {
    EXPECT_THROW(Tween::MovePosition(camera, {NAN, 0, 0}, 1), std::invalid_argument);
    EXPECT_THROW(Tween::MovePosition(camera, {0, 0, 0}, INFINITY), std::invalid_argument);
}

}  // namespace
}  // namespace platform
