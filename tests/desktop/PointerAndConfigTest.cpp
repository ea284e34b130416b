// The window's pointer in the game's screen pixels, and the window size option. No GL needed.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/backends/desktop/DesktopConfig.h"
#include "platform/backends/desktop/SdlPointer.h"

namespace {

using namespace platform;
using desktop::SdlPointerFeed;

// SDL keeps motion and button events in different members of its event union, so the type decides
// which one is filled. Coordinates are whole window pixels counted down from the top left. `which`
// is 0 for an ordinary mouse; a test passes SDL_TOUCH_MOUSEID for one that SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// Finger coordinates are fractions of the window, 0 to 1, with y growing downwards. Calls that
// leave out the id all speak for the same finger, so a down, a motion and an up form one touch.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    return e;
}

TEST(SdlPointer, MouseIsInScreenPixelsFromTheBottomLeft) {
    SdlPointerFeed feed;
    feed.SetWindowSize({540, 960});
    feed.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    PointerState s = feed.TakeFrame();
    EXPECT_TRUE(s.held && s.pressed && !s.released);
    // The position is the pixel's centre with y turned upwards: 10 + 0.5 = 10.5 and 960 - 20 - 0.5
    // = 939.5.
    EXPECT_EQ(s.position, Vector2(10.5f, 939.5f));

    feed.Handle(Mouse(SDL_MOUSEMOTION, 539, 959));
    s = feed.TakeFrame();
    // The first TakeFrame used up the press edge, so the button now counts as held only.
    EXPECT_TRUE(s.held && !s.pressed && !s.released);
    EXPECT_EQ(s.position, Vector2(539.5f, 0.5f));

    feed.Handle(Mouse(SDL_MOUSEBUTTONUP, 539, 959));
    s = feed.TakeFrame();
    EXPECT_TRUE(!s.held && !s.pressed && s.released);
}

TEST(SdlPointer, AClickBetweenTwoFramesShowsBothEdges) {
    SdlPointerFeed feed;
    feed.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    feed.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 100));
    const PointerState s = feed.TakeFrame();
    EXPECT_TRUE(!s.held && s.pressed && s.released);
    // With no new events the next frame carries neither edge.
    EXPECT_EQ(feed.TakeFrame(), s.Steady());
}

// A window coming up while the game's hand carries something ends the game's hold at the point
// the hand gave: the first frame after the window lets go there, and the rest of the press, its
// release and a press on the window included, is the window's.
TEST(SdlPointer, AHoldEndsForTheGameWhereTheHandLetsGoWhenAWindowComesUp) {
    SdlPointerFeed feed;
    feed.SetWindowSize({540, 960});
    feed.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    // This frame hands the press to the game before the window comes up, leaving only its release
    // to be reported later.
    feed.TakeFrame();
    const Vector2 letGo{300, 200};
    feed.Withhold(true, letGo);
    feed.Handle(Mouse(SDL_MOUSEMOTION, 270, 480));
    feed.Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 480));
    feed.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480));
    feed.Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 480));
    feed.Withhold(false);
    const PointerState after = feed.TakeFrame();
    EXPECT_TRUE(!after.held && !after.pressed && after.released);
    EXPECT_EQ(after.position, letGo);
    // The release lasts a single frame; then the position catches up with the mouse, at 960 - 480
    // - 0.5 = 479.5.
    const PointerState next = feed.TakeFrame();
    EXPECT_TRUE(!next.held && !next.pressed && !next.released);
    EXPECT_EQ(next.position, Vector2(270.5f, 479.5f)) << "followed again";
}

TEST(SdlPointer, TouchDrivesThePointerAndItsMouseCopiesAreIgnored) {
    SdlPointerFeed feed;
    feed.SetWindowSize({540, 960});
    feed.Handle(Finger(SDL_FINGERDOWN, 0.25f, 0.75f));
    // SDL's mouse made from the same touch, and a second finger: neither moves the pointer.
    feed.Handle(Mouse(SDL_MOUSEMOTION, 400, 400, SDL_TOUCH_MOUSEID));
    feed.Handle(Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 8));
    PointerState s = feed.TakeFrame();
    EXPECT_TRUE(s.held && s.pressed);
    // A touch is scaled without the mouse's half pixel: 0.25 * 540 = 135 and (1 - 0.75) * 960 =
    // 240.
    EXPECT_EQ(s.position, Vector2(135, 240));

    feed.Handle(Finger(SDL_FINGERUP, 0.9f, 0.9f, 8));  // the other finger lifts: still held
    feed.Handle(Finger(SDL_FINGERMOTION, 0.5f, 0.5f));
    s = feed.TakeFrame();
    EXPECT_TRUE(s.held && !s.released);
    EXPECT_EQ(s.position, Vector2(270, 480));

    // A y of 0 is the very top edge, which becomes the full height, 960.
    feed.Handle(Finger(SDL_FINGERUP, 0.5f, 0.0f));
    s = feed.TakeFrame();
    EXPECT_TRUE(!s.held && s.released);
    EXPECT_EQ(s.position, Vector2(270, 960));
}

TEST(SdlPointer, ResizingKeepsThePointerOverTheSamePartOfThePicture) {
    SdlPointerFeed feed;
    feed.SetWindowSize({540, 960});
    feed.Handle(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
    // The size changes between the touch and the frame that reports it, so the halfway point must
    // come out as half of the new size.
    feed.SetWindowSize({1080, 1920});
    EXPECT_EQ(feed.TakeFrame().position, Vector2(540, 960));
    feed.Handle(Finger(SDL_FINGERMOTION, 0.25f, 0.25f));
    EXPECT_EQ(feed.TakeFrame().position, Vector2(270, 1440));
}

TEST(DesktopConfig, WindowSizeOption) {
    struct Case {
        const char* text;
        std::optional<std::pair<int, int>> size;
    };
    // Either case of the separator is accepted. A missing, zero, negative or oversized number, an
    // inner space or trailing text gives no size at all, not a partly read one.
    const Case cases[] = {
        {"540x960", std::pair{540, 960}},
        {"1080X1920", std::pair{1080, 1920}},
        {"x960", std::nullopt},
        {"540x", std::nullopt},
        {"540", std::nullopt},
        {"0x960", std::nullopt},
        {"-540x960", std::nullopt},
        {"540x960x2", std::nullopt},
        {"54 0x960", std::nullopt},
        {"99999x960", std::nullopt},
        {"", std::nullopt},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the printed text tells which case
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(desktop::ParseWindowSize(c.text), c.size) << c.text;
}

}  // namespace
