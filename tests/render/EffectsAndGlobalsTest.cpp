/*
 * Checks two services that game code writes to and tests can read back: shader globals kept per
 * world, and particle effects that record their plays. Both depend on the World: it decides which
 * globals are current, and its steps supply the time by which an effect starts and ends.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ShaderGlobals.h"

namespace {

using namespace platform;

TEST(ShaderGlobalsTest, LastWriteWinsUnsetReadsZeroAndWorldsAreSeparate) {
    World world;
    ShaderGlobals& globals = ShaderGlobals::Current();
    EXPECT_EQ(&globals, &world.Service<ShaderGlobals>());
    EXPECT_EQ(globals.GetGlobalColor("verticalFogColor"), (Color{0, 0, 0, 0}));
    EXPECT_EQ(globals.GetGlobalVector("verticalFogParams"), Vector4(0));
    // Get returns zero for an unset global, so Find is the way to tell unset from a stored zero.
    EXPECT_FALSE(globals.FindGlobalColor("verticalFogColor"));

    globals.SetGlobalColor("verticalFogColor", {0.2f, 0.3f, 0.4f, 1});
    globals.SetGlobalVector("verticalFogParams", {10, -5, 0, 0});
    globals.SetGlobalColor("verticalFogColor", {1, 0, 0, 1});
    EXPECT_EQ(globals.GetGlobalColor("verticalFogColor"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(globals.GetGlobalVector("verticalFogParams"), Vector4(10, -5, 0, 0));
    // A colour and a vector of the same name are different globals.
    EXPECT_FALSE(globals.FindGlobalVector("verticalFogColor"));
    // Counts the three sets above, the overwriting one included; the reads add nothing.
    EXPECT_EQ(globals.Revision(), 3u);

    // A newly made world becomes the current one, and its globals start out unset.
    World other;
    EXPECT_FALSE(ShaderGlobals::Current().FindGlobalColor("verticalFogColor"));
}

// The members are initialised in this order and each uses one above it, so they cannot be
// rearranged.
struct EffectFixture : ::testing::Test {
    World world;
    Scene& scene = world.CreateScene("Main");
    GameObject& object = scene.CreateObject("putDownVfx");
    ParticleEffect& effect = object.AddComponent<ParticleEffect>();
};

TEST_F(EffectFixture, PlayRecordsTimeAndPlaceOnlyWhileShown) {
    // Moves the clock off zero, so that a recorded time of 0.5 differs from a field that was not
    // written.
    world.Step(0.5f);
    object.transform().SetPosition({1, 0.1f, -4});
    effect.Play();
    EXPECT_EQ(effect.PlayCount(), 1u);
    EXPECT_DOUBLE_EQ(effect.LastPlayTime(), 0.5);
    EXPECT_EQ(effect.LastPlayPosition(), Vector3(1, 0.1f, -4));
    EXPECT_TRUE(effect.IsPlaying());

    // A step of exactly the lifetime is enough: the effect has ended at that moment, not just
    // after it.
    world.Step(effect.lifetime);
    EXPECT_FALSE(effect.IsPlaying());

    // An engine's effect on a hidden object does not play.
    object.SetActive(false);
    effect.Play();
    EXPECT_EQ(effect.PlayCount(), 1u);
}

TEST_F(EffectFixture, PlayOnAwakePlaysOnceEvenWhenPlayedBeforeTheFirstFrame) {
    GameObject& left = scene.CreateObject("explosion");
    ParticleEffect& awake = left.AddComponent<ParticleEffect>();
    awake.playOnAwake = true;
    GameObject& played = scene.CreateObject("played");
    ParticleEffect& early = played.AddComponent<ParticleEffect>();
    early.playOnAwake = true;
    // Played by hand before the first step, so the flag must not add a second play when the frame
    // comes.
    early.Play();
    world.Step();
    // The second step shows that the flag does not start the effect again on each frame.
    world.Step();
    EXPECT_EQ(awake.PlayCount(), 1u);
    EXPECT_EQ(early.PlayCount(), 1u);
    EXPECT_EQ(effect.PlayCount(), 0u);
}

}  // namespace
