// The pause menu opened while the hand carries a hero, in a real level in a hidden window with
// the window's own mouse: the hand holds nothing under the menu, so the hero goes down, on the
// landing point the aim showed or, hanging over no ground, back where it was lifted from; the
// release made over the menu and the menu going drop nothing more.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <string>

#include "DesktopGame.h"
#include "platform/camera/Camera.h"
#include "platform/input/Screen.h"
#include "units/GOD.h"

namespace {

using namespace platform;

void PushMouse(Uint32 type, Vector2 screen) {
    SDL_Event event{};
    event.type = type;
    const int x = static_cast<int>(screen.x);
    const int y = Screen::height() - static_cast<int>(screen.y);  // the window's rows run down
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}

void PushEscape() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_ESCAPE;
    event.key.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

struct PauseCase {
    const char* name;
    bool overGround;  // where the hero hangs when the menu opens
};

class PauseWhileCarrying : public ::testing::TestWithParam<PauseCase> {
protected:
    void SetUp() override {
        if (const std::optional<std::string> why = game_.Open("pause-carry", 2))
            GTEST_SKIP() << *why;
        game_.session->Start();
        Frames(20);
    }
    void TearDown() override { game_.Close(); }
    World& world() { return game_.world(); }
    // Frames as the application runs them: events, then a step unless paused, then the picture.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            game_.desktop.PumpEvents();
            if (!game_.desktop.Paused())
                world().Step();
            game_.desktop.Render(world());
        }
    }
    static Vector2 OnScreen(const Vector3& p) {
        return Camera::MainWorldToScreen(p).value_or(Vector2(-1000));
    }
    Character* FirstHero() {
        for (Character* unit : world().FindObjectsOfType<Character>())
            if (!unit->IsEnemy() && !unit->IsHostage)
                return unit;
        return nullptr;
    }

    desktop_game_test::DesktopGame game_;
};

TEST_P(PauseWhileCarrying, TheHeroGoesDownAndTheHandIsEmpty) {
    Character* hero = FirstHero();
    const GOD* hand = world().FindFirstObjectOfType<GOD>();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hand, nullptr);
    const float lift = hand->distanceFromPointerToTargetInPercent * static_cast<float>(Screen::height());
    const Vector3 liftedFrom = hero->Position();

    PushMouse(SDL_MOUSEBUTTONDOWN, OnScreen(liftedFrom + Vector3(0, 1, 0)));
    Frames(2);
    ASSERT_EQ(hand->target.Get(), hero) << "the press did not lift the hero";
    // Over open ground a little way on, or over the sky in the screen's top corner.
    const Vector2 to = GetParam().overGround ? OnScreen(liftedFrom + Vector3(2, 0, -3)) - Vector2(0, lift)
                                             : Vector2(4, static_cast<float>(Screen::height()) - 4 - lift);
    PushMouse(SDL_MOUSEMOTION, to);
    Frames(3);
    ASSERT_EQ(hand->CanDropHere(), GetParam().overGround);
    const Vector3 expected = GetParam().overGround ? *hand->DropPoint() : liftedFrom;

    PushEscape();
    Frames(1);
    ASSERT_TRUE(game_.desktop.Paused());
    const Vector2 menu{270, 480};
    PushMouse(SDL_MOUSEMOTION, menu);
    PushMouse(SDL_MOUSEBUTTONUP, menu);  // let go over the menu
    Frames(2);
    PushEscape();
    Frames(1);  // the first step after the menu
    ASSERT_FALSE(game_.desktop.Paused());

    EXPECT_EQ(hand->target.Get(), nullptr) << "the hero is still in the hand";
    EXPECT_NE(hero->CurrentState(), UnitState::Flying);
    EXPECT_LT(std::hypot(hero->Position().x - expected.x, hero->Position().z - expected.z), 0.3f)
        << "at " << ::testing::PrintToString(hero->Position()) << ", expected near "
        << ::testing::PrintToString(expected);
    Frames(30);
    EXPECT_EQ(hand->target.Get(), nullptr) << "lifted again with no press";
}

INSTANTIATE_TEST_SUITE_P(Level2, PauseWhileCarrying,
                         ::testing::Values(PauseCase{"OverGround", true}, PauseCase{"OverNoGround", false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
