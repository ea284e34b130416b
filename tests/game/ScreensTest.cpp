// The start overlay, the result window, the health bar and the vertical fog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/RegisterEffects.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalWindows.h"
#include "tests/game/GameFixture.h"
#include "ui/HpBar.h"

namespace game_test {
namespace {

// --- start overlay -------------------------------------------------------------------------------

// Frames of 1/16 s (exact in binary): two held frames are 0.125 s, three are 0.1875 s.
constexpr float kFrame = 0.0625f;

// Both helpers send a single pointer event at the same pixel and then step whole frames. The
// pointer keeps that state after they return, so a later Step still belongs to the same press or
// the same pause.
struct StartOverlay : GameFixture {
    void HoldFrames(int frames) {
        PointerDown({540, 960});
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }
    void ReleaseFor(int frames) {
        PointerUp({540, 960});
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }
};

TEST_F(StartOverlay, ClosesOnlyAfterOnePressHeldLongEnough) {
    // With 1 as the first argument the game opens in Tutorial, the state these overlay tests need;
    // the march tests pass 2 and open in Game.
    Publish(1, Steps(1));
    MakeMain();
    MakeUnit("hero", {0, 0, -3});
    world.Step(kFrame);
    ASSERT_EQ(State(), GameStates::Tutorial);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(startCamera->gameObject().activeSelf());

    // Five short presses add up to more than the threshold, but each starts again from 0.
    for (int press = 0; press < 5; ++press) {
        // Five presses of 0.125 s make 0.625 s in total, well past the 0.1875 s that is enough in
        // one go below. The released frame between them is what ends each press; without it they
        // would run together as one long hold.
        HoldFrames(2);
        ReleaseFor(1);
    }
    EXPECT_EQ(State(), GameStates::Tutorial);

    HoldFrames(3);
    EXPECT_EQ(State(), GameStates::Tutorial) << "seen at the next frame";
    // The pointer is still down here, so this is the fourth frame of the same press.
    world.Step(kFrame);
    EXPECT_EQ(State(), GameStates::Game);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(startCamera->gameObject().activeSelf());
}

TEST_F(StartOverlay, WorksWithoutAStartCamera) {
    Publish(1, Steps(1));
    MakeMain("LEVEL {0}", false);
    MakeUnit("hero", {0, 0, -3});
    world.Step(kFrame);
    ASSERT_EQ(State(), GameStates::Tutorial);
    EXPECT_TRUE(overlay->activeSelf());
    // Three frames to hold long enough, plus the one in which the state changes.
    HoldFrames(4);
    EXPECT_EQ(State(), GameStates::Game);
    EXPECT_FALSE(overlay->activeSelf());
    // The message is built only when the check fails, and then the list has at least one line, so
    // index 0 exists.
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty()) << log.Lines(LogLevel::Warning)[0];
}

// --- result window -------------------------------------------------------------------------------

struct WindowCase {
    // Must hold at least one entry, because the test takes the expected result from back().
    std::vector<bool> shows;  // true: ShowWin, false: ShowLose, in order
};

// GameFixture is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ResultWindowParts : public GameFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ResultWindowParts, LastShowDecidesThePartAndTheTitle) {
    MakeMain();
    for (bool won : GetParam().shows)
        won ? window->ShowWin() : window->ShowLose();
    const bool won = GetParam().shows.back();
    EXPECT_TRUE(window->gameObject().activeSelf());
    EXPECT_EQ(winPart->activeSelf(), won);
    EXPECT_EQ(losePart->activeSelf(), !won);
    EXPECT_EQ(header->text, won ? "Level\ncompleted" : "Level\nfailed");
    EXPECT_TRUE(world.Service<ModalWindows>().IsUp(ResultWindow::kModalName));
}

TEST_F(GameFixture, TheResultWindowTakesThePointerFromShownUntilItsSceneGoes) {
    MakeMain();
    EXPECT_FALSE(world.Service<ModalWindows>().AnyUp()) << "hidden until the level ends";
    window->ShowWin();
    ASSERT_TRUE(world.Service<ModalWindows>().AnyUp());
    // The window is still showing when its scene goes. ModalWindows belongs to the world, which
    // lives on, so an entry left behind would keep AnyUp true with no window to close.
    world.UnloadScene(mainScene);
    EXPECT_FALSE(world.Service<ModalWindows>().AnyUp()) << "a reload must not leave the hand blocked";
}

// Each outcome alone, then both orders: {false, true} must end with the win part and "completed",
// {true, false} with the lose part and "failed", so nothing of the earlier call may remain.
INSTANTIATE_TEST_SUITE_P(Orders, ResultWindowParts,
                         ::testing::Values(WindowCase{{true}}, WindowCase{{false}}, WindowCase{{false, true}},
                                           WindowCase{{true, false}}));

// --- health bar ----------------------------------------------------------------------------------

struct BarCase {
    float health;
    // Expected share of a full bar, from 0 to 1. The cases fit a full health of 100: 50 gives 0.5,
    // 150 stays at 1 and -10 stays at 0.
    float fill;
    bool shown;
};

class HealthBar : public GameFixture, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HealthBar, FillFollowsHealthAndTheBarHidesWhenItIsGone) {
    MakeCamera();
    Character& unit = MakeUnit("hero", {2, 0, -3});
    unit.ApplyStats();
    GameObject& barObject = levelScene.CreateObject("HpBar", &unit.gameObject());
    barObject.transform().SetLocalPosition({0, 2.5f, 0});
    auto& fill = levelScene.CreateObject("Fill", &barObject).AddComponent<Image>();
    auto& bar = barObject.AddComponent<HpBar>();
    bar.character = &unit;
    bar.fill = &fill;

    unit.SetHealth(GetParam().health);
    world.Step();
    // Checked for hidden bars too: at health 0 the same single frame must both empty the fill and
    // deactivate the object.
    EXPECT_FLOAT_EQ(fill.FillAmount(), GetParam().fill);
    EXPECT_EQ(barObject.activeSelf(), GetParam().shown);
    const Vector3 toCamera =
        math::Normalized(camera->transform().position() - barObject.transform().position());
    // For unit vectors the dot product is the cosine of the angle between them, so 0.9999 lets the
    // bar be off by about 0.8 degrees.
    EXPECT_GT(glm::dot(barObject.transform().forward(), toCamera), 0.9999f);
}

INSTANTIATE_TEST_SUITE_P(Health, HealthBar,
                         ::testing::Values(BarCase{50, 0.5f, true}, BarCase{100, 1, true},
                                           BarCase{150, 1, true}, BarCase{0, 0, false},
                                           BarCase{-10, 0, false}));

// --- vertical fog --------------------------------------------------------------------------------

TEST(VerticalFog, PublishesItsValuesWhenCreatedAndTheLastOneCreatedWins) {
    World world;
    ComponentRegistry registry;
    RegisterEffectComponents(registry);
    SceneLoader loader(world, registry, GameFixtureRoot());
    // Nothing is published before the load, so the values read below can only come from the
    // scene's fogs.
    EXPECT_FALSE(ShaderGlobals::Current().FindGlobalColor("verticalFogColor"));

    loader.LoadSingle("Fog");  // two fogs; the second, made last, has its start above its end
    world.Step();
    const ShaderGlobals& globals = ShaderGlobals::Current();
    EXPECT_EQ(globals.GetGlobalColor("verticalFogColor"), (Color{0.9f, 0.8f, 0.7f, 0.5f}));
    // The start, 6, is in x and the end, -4, in y. They are neither swapped nor clamped although
    // the start is the higher one.
    EXPECT_EQ(globals.GetGlobalVector("verticalFogParams"), Vector4(6, -4, 0, 0)) << "published as written";
}

}  // namespace
}  // namespace game_test
