// The scene as drawn: colours of meshes, outlines, fog, contact shadows, motion and particles,
// checked at pixels found by projecting world points, with tolerances for lighting.

#include <gtest/gtest.h>

#include "DesktopTestScene.h"
#include "platform/animation/Animator.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ShaderGlobals.h"

namespace desktop_test {
namespace {

using SceneRender = DesktopFixture;

TEST_F(SceneRender, MeshesShowInTheirBaseColoursOverGroundAndSky) {
    const desktop::RgbaImage image = StepAndCapture();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    const Rgb redBody = PixelAt(image, ScreenOf({-1.5f, 1, 0}));
    const Rgb blueBody = PixelAt(image, ScreenOf({1.5f, 1, 0}));
    const Rgb groundNear = PixelAt(image, ScreenOf({0, 0, 3}));
    EXPECT_TRUE(Reddish(redBody)) << Describe(redBody);
    EXPECT_TRUE(Bluish(blueBody)) << Describe(blueBody);
    EXPECT_TRUE(Greenish(groundNear)) << Describe(groundNear);
    // The lit top of the ground is close to its base colour.
    EXPECT_TRUE(Near(groundNear, ToRgb(kGroundColor), 40)) << Describe(groundNear);
    // Nothing is drawn at the top of a view looking down past the end of the field: the sky.
    const Rgb sky = PixelAt(image, {10, 950});
    EXPECT_TRUE(Near(sky, ToRgb(desktop::DesktopConfig{}.clearColor), 2)) << Describe(sky);
}

TEST_F(SceneRender, EnabledOutlinesRimTheUnitsAndDisabledOnesDoNot) {
    // Walk left from the red body's centre to its edge: the next pixels are the white rim.
    const auto rimAfterBody = [&](const desktop::RgbaImage& image) {
        Vector2 p = ScreenOf({-1.5f, 1, 0});
        while (p.x > 0 && Reddish(PixelAt(image, p)))
            p.x -= 1;
        const Rgb rim = PixelAt(image, p + Vector2(-1, 0));
        return rim;
    };
    const Rgb rim = rimAfterBody(StepAndCapture());
    EXPECT_GT(std::min({rim.r, rim.g, rim.b}), 200) << "expected a white rim, got " << Describe(rim);

    red->GetComponent<Outline>()->SetEnabled(false);
    const Rgb noRim = rimAfterBody(StepAndCapture());
    EXPECT_LT(std::min({noRim.r, noRim.g, noRim.b}), 200)
        << "rim left after the outline was switched off: " << Describe(noRim);
}

TEST_F(SceneRender, SeeThroughBodiesShowWhatIsBehindButNotTheirOwnOutline) {
    MeshRenderer& body = *red->GetComponentInChildren<MeshRenderer>();
    body.SetColor("_BaseColor", {0.9f, 0.25f, 0.2f, 0.5f});
    red->GetComponent<Outline>()->color = {1, 1, 0, 1};
    const Vector2 centre = ScreenOf({-1.5f, 1, 0});
    const Rgb withOutline = PixelAt(StepAndCapture(), centre);
    red->GetComponent<Outline>()->SetEnabled(false);
    const Rgb without = PixelAt(StepAndCapture(), centre);
    EXPECT_TRUE(Near(withOutline, without, 2)) << Describe(withOutline) << " vs " << Describe(without);
    // Half red, half the green ground behind.
    EXPECT_GT(without.g, 60) << Describe(without);
    EXPECT_GT(without.r, without.b + 40) << Describe(without);
}

TEST_F(SceneRender, VerticalFogMixesItsColourInBetweenStartAndEndHeights) {
    const Vector2 groundPoint = ScreenOf({0, 0, 3});
    const Vector2 headPoint = ScreenOf({1.5f, 1.6f, 0});
    const desktop::RgbaImage clearImage = StepAndCapture();

    // The ground's top (height 0) lies halfway from the start (0.5) to the end (-0.5); the
    // units' heads are above the start.
    ShaderGlobals& globals = world.Service<ShaderGlobals>();
    globals.SetGlobalColor("verticalFogColor", {1, 1, 1, 1});
    globals.SetGlobalVector("verticalFogParams", {0.5f, -0.5f, 0, 0});
    const desktop::RgbaImage foggy = StepAndCapture();

    const Rgb before = PixelAt(clearImage, groundPoint);
    const Rgb after = PixelAt(foggy, groundPoint);
    const Rgb halfway{(before.r + 255) / 2, (before.g + 255) / 2, (before.b + 255) / 2};
    EXPECT_TRUE(Near(after, halfway, 6)) << Describe(before) << " -> " << Describe(after);
    EXPECT_TRUE(Near(PixelAt(foggy, headPoint), PixelAt(clearImage, headPoint), 2));

    // A transparent fog colour is no fog at all.
    globals.SetGlobalColor("verticalFogColor", {1, 1, 1, 0});
    EXPECT_TRUE(Near(PixelAt(StepAndCapture(), groundPoint), before, 2));
}

TEST_F(SceneRender, UnitsCastContactShadowsOnTheGround) {
    // Just in front of the red unit's feet, against the same spot of bare ground beside it.
    const Rgb shadowed = PixelAt(StepAndCapture(), ScreenOf({-1.5f, 0, 0.55f}));
    const Rgb open = PixelAt(runner.CaptureFrame(), ScreenOf({0, 0, 0.55f}));
    EXPECT_LT(shadowed.g, open.g - 25) << Describe(shadowed) << " vs " << Describe(open);
}

TEST_F(SceneRender, DieTipsTheBodyOverAndItStaysDown) {
    const Vector2 head = ScreenOf({-1.5f, 1.85f, 0});
    ASSERT_TRUE(Reddish(PixelAt(StepAndCapture(), head)));

    red->GetComponent<Animator>()->SetTrigger("Die");
    // Half way through the fall the head has already left its place; after the fall and a
    // second more the body lies there still.
    EXPECT_FALSE(Reddish(PixelAt(StepAndCapture(60 + 60), head)));
    EXPECT_FALSE(red->GetComponent<Animator>()->IsTriggerSet("Die"));
    const Rgb lying = PixelAt(runner.CaptureFrame(), ScreenOf({-1.5f, 0.5f, 1.2f}));
    EXPECT_TRUE(Reddish(lying)) << Describe(lying);
    // The other unit did not move.
    EXPECT_TRUE(Bluish(PixelAt(runner.CaptureFrame(), ScreenOf({1.5f, 1.85f, 0}))));
}

TEST_F(SceneRender, PlayedParticleEffectsShowAndFadeAway) {
    GameObject& puff = scene.CreateObject("Puff");
    puff.transform().SetPosition({0, 1, 1.5f});
    ParticleEffect& effect = puff.AddComponent<ParticleEffect>();
    effect.color = {1, 0, 1, 1};
    effect.count = 40;
    effect.lifetime = 0.5f;
    effect.speed = 2;

    const auto magentaPixels = [&](const desktop::RgbaImage& image) {
        const Vector2 centre = ScreenOf({0, 1, 1.5f});
        int found = 0;
        for (int dy = -80; dy <= 80; dy += 2) {
            for (int dx = -80; dx <= 80; dx += 2) {
                const Rgb c = PixelAt(image, centre + Vector2(dx, dy));
                found += c.r > 150 && c.b > 150 && c.g < 110;
            }
        }
        return found;
    };
    EXPECT_EQ(magentaPixels(StepAndCapture()), 0);
    effect.Play();
    EXPECT_GT(magentaPixels(StepAndCapture(6)), 10);
    EXPECT_EQ(magentaPixels(StepAndCapture(30)), 0) << "the burst outlived its lifetime";
}

}  // namespace
}  // namespace desktop_test
