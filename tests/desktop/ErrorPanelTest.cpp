// The error panel: the game stands still behind it, it says what failed, and its buttons hand a
// retry to the application once or end the window's run (here through their keys).

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "DesktopTestScene.h"

namespace desktop_test {
namespace {

using ErrorPanelWindow = DesktopFixture;

void PushKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.state = SDL_PRESSED;
    SDL_PushEvent(&event);
}

TEST_F(ErrorPanelWindow, StopsTheGameAndOffersRetryOnceOrQuit) {
    StepAndCapture();
    runner.errorPanel().Show(
        "level 1 cannot be loaded: Level_1.skene:1:24: GameObject.id: expected a string");
    ASSERT_TRUE(runner.PumpEvents());
    EXPECT_TRUE(runner.Paused()) << "the game is not stepped behind the panel";
    runner.Render(world);
    runner.Render(world);  // the panel sizes itself to its text on its first frame
    const desktop::RgbaImage shown = runner.CaptureFrame();
    const Rgb panel = PixelAt(shown, {60, 480});
    EXPECT_TRUE(Near(panel, {41, 26, 28}, 14)) << Describe(panel);

    // Retry (blue) and then Quit (red) below the middle.
    int retryY = -1, quitY = -1;
    for (int y = 480; y < 900; ++y) {
        const Rgb p = PixelAt(shown, {270, static_cast<float>(960 - y)});
        if (retryY < 0 && Bluish(p))
            retryY = y;
        if (retryY >= 0 && quitY < 0 && p.r > 180 && p.g < 110)
            quitY = y;
    }
    EXPECT_GT(retryY, 0);
    EXPECT_GT(quitY, retryY);

    PushKey(SDLK_RETURN);
    EXPECT_TRUE(runner.PumpEvents());
    EXPECT_TRUE(runner.TakeRetry());
    EXPECT_FALSE(runner.TakeRetry()) << "a retry is handed over once";
    EXPECT_FALSE(runner.errorPanel().IsOpen());
    EXPECT_FALSE(runner.Paused());

    runner.errorPanel().Show("the win of level 1 could not be saved: disk full");
    PushKey(SDLK_q);
    EXPECT_FALSE(runner.PumpEvents()) << "Quit ends the window's run";
    EXPECT_FALSE(runner.TakeRetry());
}

}  // namespace
}  // namespace desktop_test
