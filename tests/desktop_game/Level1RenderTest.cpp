// Level 1 rendered offscreen, checked by regions of pixels rather than against a stored image:
// every unit shows its own side's colour, the ground shows, the level label and the start
// overlay are drawn, and a dead unit's body fades to the death colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "DesktopGame.h"
#include "app/GameSession.h"
#include "game/GameRoot.h"
#include "levels/GameSettings.h"
#include "platform/backends/desktop/DesktopError.h"
#include "platform/backends/desktop/DesktopRunner.h"
#include "platform/camera/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextLabel.h"
#include "ui/TapToStart.h"
#include "units/Character.h"

namespace {

using namespace platform;

struct Rgb {
    float r, g, b;
};

class Level1Render : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::optional<std::string> why = game_.Open("level1-render"))
            GTEST_SKIP() << *why;
        game_.session->Start();
        Frames(10);
    }
    void TearDown() override { game_.Close(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            game_.world().Step();
            game_.desktop.Render(game_.world());
        }
        image_ = game_.desktop.CaptureFrame();
    }

    // The mean colour of a small square around a screen point (pixels, origin bottom-left).
    Rgb Sample(Vector2 p, int half = 2) const {
        Rgb sum{0, 0, 0};
        int n = 0;
        for (int dy = -half; dy <= half; ++dy) {
            for (int dx = -half; dx <= half; ++dx) {
                const int x = static_cast<int>(p.x) + dx;
                const int row = image_.height - 1 - (static_cast<int>(p.y) + dy);
                if (x < 0 || row < 0 || x >= image_.width || row >= image_.height)
                    continue;
                const std::uint8_t* px =
                    &image_.pixels[(static_cast<std::size_t>(row) * image_.width + x) * 4];
                sum.r += px[0];
                sum.g += px[1];
                sum.b += px[2];
                ++n;
            }
        }
        return n == 0 ? sum : Rgb{sum.r / n, sum.g / n, sum.b / n};
    }

    Vector2 OnScreen(const Vector3& world) const {
        const auto p = Camera::MainWorldToScreen(world);
        EXPECT_TRUE(p.has_value());
        return p.value_or(Vector2(0));
    }

    // Pixels of a rectangle close to a colour: how much of a label's text was drawn.
    int PixelsLike(const ScreenRect& rect, const Color& color, float tolerance = 40) const {
        int count = 0;
        for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max().y); ++y) {
            for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max().x); ++x) {
                const Rgb c = Sample({static_cast<float>(x), static_cast<float>(y)}, 0);
                if (std::abs(c.r - color.r * 255) < tolerance && std::abs(c.g - color.g * 255) < tolerance &&
                    std::abs(c.b - color.b * 255) < tolerance) {
                    ++count;
                }
            }
        }
        return count;
    }

    static Vector3 BodyPoint(const Character& unit) { return unit.Position() + Vector3(0, 1.0f, 0); }

    desktop_game_test::DesktopGame game_;
    desktop::RgbaImage image_;
};

TEST_F(Level1Render, UnitsShowTheirSideGroundLabelAndStartOverlayAreDrawn) {
    World& world = game_.world();
    const auto units = world.FindObjectsOfType<Character>();
    ASSERT_FALSE(units.empty());
    int heroes = 0, enemies = 0;
    for (const Character* unit : units) {
        const Rgb c = Sample(OnScreen(BodyPoint(*unit)));
        if (unit->IsEnemy()) {
            ++enemies;
            EXPECT_GT(c.r, c.b + 25) << unit->gameObject().name << " should read red";
        } else {
            ++heroes;
            EXPECT_GT(c.b, c.r + 25) << unit->gameObject().name << " should read blue";
        }
    }
    EXPECT_GT(heroes, 0);
    EXPECT_GT(enemies, 0);

    // Open ground a few steps in front of the first hero: the grass colour, lit.
    const Character* first = *std::find_if(units.begin(), units.end(), [](auto* u) { return !u->IsEnemy(); });
    const Rgb ground = Sample(OnScreen(first->Position() + Vector3(0, 0, -3)), 3);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);

    GameRoot* root = GameRoot::Instance();
    ASSERT_NE(root->levelLabel.Get(), nullptr);
    EXPECT_GT(PixelsLike(root->levelLabel->Rect(), root->levelLabel->color), 30) << "the level label";

    TapToStart* overlay = root->tapToStartState.Get();
    ASSERT_NE(overlay, nullptr);
    int overlayText = 0;
    for (TextLabel* label : overlay->tapToStartUI->GetComponentsInChildren<TextLabel>()) {
        overlayText += PixelsLike(label->Rect(), label->color);
    }
    EXPECT_GT(overlayText, 30) << "the start overlay";
}

TEST_F(Level1Render, ADeadUnitsBodyFadesToTheDeathColour) {
    World& world = game_.world();
    Character* victim = nullptr;
    Character* hero = nullptr;
    for (Character* unit : world.FindObjectsOfType<Character>()) {
        if (unit->IsEnemy() && victim == nullptr)
            victim = unit;
        if (!unit->IsEnemy() && hero == nullptr)
            hero = unit;
    }
    ASSERT_NE(victim, nullptr);
    const Rgb alive = Sample(OnScreen(BodyPoint(*victim)));
    ASSERT_GT(alive.r, alive.b + 25);
    victim->Hit(1e6f, hero);
    const float fade = GameSettings::Instance()->GeneralSettings.DeathColorTime;
    Frames(static_cast<int>(fade * 60) + 45);  // the fade and the fall are over
    const Color end = GameSettings::Instance()->GeneralSettings.DeathColor;
    const Color body = victim->MeshRenderer->GetColor("_BaseColor");
    EXPECT_NEAR(body.r, end.r, 1e-4f);
    EXPECT_NEAR(body.g, end.g, 1e-4f);
    EXPECT_NEAR(body.b, end.b, 1e-4f);
    // The body now lies on the ground: sample along it, and find it grey, not red.
    const Vector3 along = victim->transform().forward();
    const Rgb dead = Sample(OnScreen(victim->Position() + along * 0.8f + Vector3(0, 0.3f, 0)));
    EXPECT_LT(std::abs(dead.r - dead.b), 25) << dead.r << "," << dead.g << "," << dead.b;
}

}  // namespace
