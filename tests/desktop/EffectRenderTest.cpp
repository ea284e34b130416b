// The effect layer as drawn: rings on the ground hidden by the units in front of them unless
// drawn on top, glows, an object's white flash and fade, the camera shake, and the badges and
// edge pointers drawn over the interface.

#include <gtest/gtest.h>

#include "DesktopTestScene.h"
#include "platform/render/EffectLayer.h"

namespace desktop_test {
namespace {

struct Effects : DesktopFixture {
    EffectLayer& layer() { return world.Service<EffectLayer>(); }
    // Drawing does not step the world: the layer stays as the test filled it.
    desktop::RgbaImage Draw() {
        runner.Render(world);
        return runner.CaptureFrame();
    }
    // Pixels in a square of half-size `half` round a screen point that satisfy `test`.
    template <class Test>
    static int CountAround(const desktop::RgbaImage& image, Vector2 centre, int half, Test test) {
        int found = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx)
                found += test(PixelAt(image, centre + Vector2(dx, dy)));
        return found;
    }
};

constexpr Color kYellow{1, 0.85f, 0.1f, 1};
bool Yellowish(const Rgb& c) {
    return c.r > 200 && c.g > 160 && c.b < 90;
}

TEST_F(Effects, AGroundRingHidesBehindAUnitUnlessDrawnOnTop) {
    world.Step();
    // A ring round the red unit's feet: its far side lies behind the body.
    const Vector3 feet{-1.5f, 0, 0};
    const Vector2 behind = ScreenOf(feet + Vector3(0, 0, -1.1f));
    const Vector2 inFront = ScreenOf(feet + Vector3(0, 0, 1.1f));
    layer().rings.push_back(EffectRing{feet + Vector3(0, 0.02f, 0), 1.15f, 0.85f, 0.05f, kYellow, false});
    const desktop::RgbaImage ground = Draw();
    EXPECT_TRUE(Reddish(PixelAt(ground, behind)))
        << "the body hides the ring: " << Describe(PixelAt(ground, behind));
    EXPECT_GT(CountAround(ground, inFront, 4, Yellowish), 5);

    layer().rings.back().onTop = true;
    const desktop::RgbaImage onTop = Draw();
    EXPECT_GT(CountAround(onTop, behind, 4, Yellowish), 5) << "drawn over the body";
    // A disc (no hole) is filled at its centre, a ring is not.
    layer().Clear();
    layer().rings.push_back(EffectRing{Vector3(0, 0.02f, 3), 0.8f, 0.75f, 0.1f, kYellow, false});
    EXPECT_FALSE(Yellowish(PixelAt(Draw(), ScreenOf({0, 0, 3}))));
    layer().rings.back().inner = 0;
    EXPECT_TRUE(Yellowish(PixelAt(Draw(), ScreenOf({0, 0, 3}))));
}

TEST_F(Effects, AFlashWhitensAnObjectAndAFadeShowsWhatIsBehind) {
    world.Step();
    const Vector2 body = ScreenOf({-1.5f, 1, 0});
    const Rgb plain = PixelAt(Draw(), body);
    layer().SetLook(*red, ObjectLook{{0, 0, 0}, 0.9f, 1});
    const Rgb flashed = PixelAt(Draw(), body);
    EXPECT_GT(flashed.g, plain.g + 90) << Describe(plain) << " -> " << Describe(flashed);
    EXPECT_GT(flashed.b, plain.b + 90);
    EXPECT_FALSE(Near(PixelAt(Draw(), ScreenOf({1.5f, 1, 0})), flashed, 40)) << "only the red unit flashes";

    layer().SetLook(*red, ObjectLook{{0, 0, 0}, 0, 0.3f});
    const Rgb ghost = PixelAt(Draw(), body);
    EXPECT_GT(ghost.g, plain.g + 40) << "the green ground shows through: " << Describe(ghost);

    // An offset draws the unit elsewhere: lifted by a metre, its feet show ground.
    layer().SetLook(*red, ObjectLook{{0, 1, 0}, 0, 1});
    const desktop::RgbaImage lifted = Draw();
    EXPECT_TRUE(Reddish(PixelAt(lifted, ScreenOf({-1.5f, 2.6f, 0}))));
}

TEST_F(Effects, GlowsAddLightAndTheShakeMovesTheView) {
    world.Step();
    const Vector2 spot = ScreenOf({0, 0.5f, 2});
    const Rgb before = PixelAt(Draw(), spot);
    layer().glows.push_back(EffectGlow{{0, 0.5f, 2}, 0.8f, Color{1, 0.9f, 0.6f, 1}});
    const Rgb glowing = PixelAt(Draw(), spot);
    EXPECT_GT(glowing.r + glowing.g + glowing.b, before.r + before.g + before.b + 200) << Describe(glowing);

    layer().Clear();
    const Vector2 edge = ScreenOf({-1.5f, 1, 0}) + Vector2(0, 0);
    const Rgb still = PixelAt(Draw(), edge);
    layer().cameraShake = Vector3(1.2f, 0, 0);
    const Rgb shaken = PixelAt(Draw(), edge);
    EXPECT_FALSE(Near(still, shaken, 30)) << "the body should have moved away from " << Describe(still);
}

TEST_F(Effects, BadgesFloatOverTheirPointAndPointersShowOnlyForPointsOffTheScreen) {
    world.Step();
    // A badge over the blue unit's head.
    layer().markers.push_back(EffectMarker{{1.5f, 2.3f, 0}, MarkerShape::Badge, kYellow, "!"});
    const Vector2 head = ScreenOf({1.5f, 2.3f, 0});
    const desktop::RgbaImage badge = Draw();
    EXPECT_GT(CountAround(badge, head + Vector2(0, 30), 14, Yellowish), 60);

    // A pointer towards a point far to the left: at the left edge, none in the middle.
    layer().Clear();
    layer().markers.push_back(EffectMarker{{30, 0, 0}, MarkerShape::Pointer, kYellow, ""});
    layer().markers.push_back(EffectMarker{{0, 0, 0}, MarkerShape::Pointer, kYellow, ""});
    const desktop::RgbaImage pointer = Draw();
    const Vector2 far = ScreenOf({30, 0, 0});
    const bool leftOrRight = far.x < 0;
    int atEdge = 0;
    for (int y = 0; y < 960; y += 2)
        atEdge += CountAround(pointer, {leftOrRight ? 34.0f : 506.0f, static_cast<float>(y)}, 1, Yellowish);
    EXPECT_GT(atEdge, 20) << "no pointer at the " << (leftOrRight ? "left" : "right") << " edge";
    EXPECT_EQ(CountAround(pointer, ScreenOf({0, 0, 0}), 20, Yellowish), 0)
        << "a point in view gets no pointer";
}

}  // namespace
}  // namespace desktop_test
