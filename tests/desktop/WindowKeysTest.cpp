// The keys of the window: Esc opens the pause menu (drawn over a dimmed game, presses going to it
// and not to the game) and closes it again, M turns the sound off and on; and the hand drawn for
// the mouse, which a touch screen does without.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "DesktopTestScene.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/ui/ModalWindows.h"

namespace desktop_test {
namespace {

using WindowKeys = DesktopFixture;

void PushKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

void PushMouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void PushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

void PushClick(int x, int y) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, x, y);
}

TEST_F(WindowKeys, EscapeOpensThePauseMenuOverADimmedGameAndClosesIt) {
    const Vector2 centre{270, 480};
    const Vector2 ground = ScreenOf({0, 0, 3});
    const desktop::RgbaImage playing = StepAndCapture();

    PushKey(SDLK_ESCAPE);
    ASSERT_TRUE(runner.PumpEvents());
    EXPECT_TRUE(runner.Paused());
    EXPECT_TRUE(world.Service<ModalWindows>().IsUp(ModalWindows::kPauseMenu)) << "the game sees it too";
    runner.Render(world);  // the application does not step the world while paused
    const desktop::RgbaImage paused = runner.CaptureFrame();

    // The menu's dark blue panel in the middle, with its blue Resume button above the centre.
    const Rgb panel = PixelAt(paused, {centre.x - 170, centre.y});
    EXPECT_TRUE(Near(panel, {26, 31, 46}, 12)) << Describe(panel);
    const Rgb resume = PixelAt(paused, {centre.x, centre.y + 90});
    EXPECT_TRUE(Bluish(resume)) << Describe(resume);
    // The game behind, outside the panel, is dimmed.
    const Rgb before = PixelAt(playing, ground);
    const Rgb after = PixelAt(paused, ground);
    EXPECT_LT(after.g, before.g * 0.7) << Describe(before) << " -> " << Describe(after);

    // A press while paused reaches the menu, not the game's pointer.
    PushClick(static_cast<int>(ground.x), 960 - static_cast<int>(ground.y));
    runner.PumpEvents();
    runner.Render(world);
    PushKey(SDLK_ESCAPE);
    runner.PumpEvents();
    EXPECT_FALSE(runner.Paused());
    EXPECT_FALSE(world.Service<ModalWindows>().AnyUp());
    world.Step();
    EXPECT_FALSE(platform::Input::GetPointerDown());
    EXPECT_FALSE(platform::Input::GetPointerHeld());
}

TEST_F(WindowKeys, AClickOnResumeClosesThePauseMenuAndDoesNotReachTheGame) {
    StepAndCapture();
    PushKey(SDLK_ESCAPE);
    runner.PumpEvents();
    runner.Render(world);
    // Resume is the menu's first button, 60 pixels high from 84 above the window's centre.
    const int x = 270, yDown = 480 - 84 + 30;
    PushMouseButton(SDL_MOUSEBUTTONDOWN, x, yDown);
    PushMouseButton(SDL_MOUSEBUTTONUP, x, yDown);
    ASSERT_TRUE(runner.PumpEvents());
    runner.Render(world);
    EXPECT_FALSE(runner.Paused());
    world.Step();
    EXPECT_FALSE(platform::Input::GetPointerDown()) << "the press was the menu's";
}

// A press made in the game and held when the menu opens: the release made over the menu reaches
// the game, once the menu is closed, where the game last saw the pointer, so what the hand
// carries goes down there, not under the menu's buttons. After that the game's pointer follows
// again.
TEST_F(WindowKeys, AReleaseOnThePauseMenuReachesTheGameWhereItLastSawThePointer) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 700);
    PushMotion(120, 650);
    runner.PumpEvents();
    world.Step();
    ASSERT_TRUE(platform::Input::GetPointerHeld());
    const Vector2 carriedTo = platform::Input::pointerPosition();

    PushKey(SDLK_ESCAPE);
    runner.PumpEvents();
    runner.Render(world);
    ASSERT_TRUE(runner.Paused());
    const int x = 270, yResume = 480 - 84 + 30;
    PushMotion(x, yResume);
    PushMouseButton(SDL_MOUSEBUTTONUP, x, yResume);  // let go over the menu
    runner.PumpEvents();
    runner.Render(world);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, x, yResume);  // and a click on Resume
    PushMouseButton(SDL_MOUSEBUTTONUP, x, yResume);
    runner.PumpEvents();
    runner.Render(world);
    ASSERT_FALSE(runner.Paused());

    world.Step();
    EXPECT_TRUE(platform::Input::GetPointerUp());
    EXPECT_FALSE(platform::Input::GetPointerDown());
    EXPECT_EQ(platform::Input::pointerPosition(), carriedTo) << "released where the game last saw it";
    world.Step();
    EXPECT_EQ(platform::Input::pointerPosition(), Vector2(x + 0.5f, 960 - yResume - 0.5f))
        << "followed again";
}

TEST_F(WindowKeys, MTurnsTheSoundOffAndOn) {
    Audio& audio = world.Service<Audio>();
    const bool before = audio.settings().muted;
    PushKey(SDLK_m);
    runner.PumpEvents();
    EXPECT_EQ(audio.settings().muted, !before);
    PushKey(SDLK_m);
    runner.PumpEvents();
    EXPECT_EQ(audio.settings().muted, before);
}

TEST_F(WindowKeys, TheMouseShowsAsAHandAndATouchDoesNot) {
    const auto skin = [](const Rgb& c) { return c.r > 240 && c.g > 220 && c.b > 195 && c.b < 235; };
    const auto handPixels = [&](const desktop::RgbaImage& image, Vector2 at) {
        int found = 0;
        for (int dy = -50; dy <= 10; ++dy)
            for (int dx = -30; dx <= 30; ++dx)
                found += skin(PixelAt(image, at + Vector2(dx, dy)));
        return found;
    };
    PushMotion(200, 300);
    runner.PumpEvents();
    const desktop::RgbaImage open = StepAndCapture();
    const Vector2 at{200, 960 - 300};
    EXPECT_GT(handPixels(open, at), 150) << "no open hand at the mouse";

    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.x = 200 / 540.0f;
    touch.tfinger.y = 300 / 960.0f;
    SDL_PushEvent(&touch);
    runner.PumpEvents();
    EXPECT_EQ(handPixels(StepAndCapture(), at), 0) << "a touch screen needs no drawn hand";
}

}  // namespace
}  // namespace desktop_test
