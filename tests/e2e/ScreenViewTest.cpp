// What the screen shows of a battle: every unit drawn is seen with the side and kind its look
// tells, where it is drawn and with the fill of its bar; a body faded out is not seen, and a
// fallen unit shows no bar.

#include <gtest/gtest.h>

#include "platform/render/EffectLayer.h"
#include "platform/render/MeshRenderer.h"
#include "tests/e2e/E2eGame.h"
#include "ui/ScreenView.h"

namespace e2e {
namespace {

using screen_view::Kind;
using screen_view::Side;

struct Expected {
    const char* unit;
    Side side;
    Kind kind;
};

TEST(ScreenView, ShowsEachUnitWithTheSideAndKindOfItsLookAndTheFillOfItsBar) {
    E2eGame game(6);  // a hostage among swordsmen and archers
    game.Start();
    game.StepUntil([] { return false; }, 1.0);
    const screen_view::View view = screen_view::Read(game.world());
    EXPECT_EQ(view.screen, platform::Vector2(1080, 1920));
    for (const Expected& e : {Expected{"Hero Sword 1", Side::Hero, Kind::Swordsman},
                              Expected{"Hero Archer 1", Side::Hero, Kind::Archer},
                              Expected{"Hostage 1", Side::Hostage, Kind::Swordsman},
                              Expected{"Enemy Sword 1", Side::Enemy, Kind::Swordsman}}) {
        SCOPED_TRACE(e.unit);
        Character* unit = game.Unit(e.unit);
        ASSERT_NE(unit, nullptr);
        const screen_view::ShownUnit* shown = view.Find(unit);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->side, e.side);
        EXPECT_EQ(shown->kind, e.kind);
        EXPECT_TRUE(shown->onScreen);
        const auto pixel = screen_view::PixelOf(unit->MeshRenderer->transform().position());
        ASSERT_TRUE(pixel.has_value());
        EXPECT_NEAR(shown->pixel.x, pixel->x, 1.0f);
        if (e.side != Side::Hostage) {
            ASSERT_TRUE(shown->bar.has_value());
            EXPECT_FLOAT_EQ(*shown->bar, unit->Health() / unit->MaxHealth());
        }
    }
    EXPECT_FALSE(view.blocks.empty());  // the meadow's rocks and plateau

    // Faded out, a unit is not seen; fallen, it shows no bar.
    Character* enemy = game.Unit("Enemy Sword 1");
    game.world().Service<platform::EffectLayer>().SetLook(enemy->gameObject(), {{0, 0, 0}, 0, 0});
    EXPECT_EQ(screen_view::Read(game.world()).Find(enemy), nullptr);
    Character* hero = game.Unit("Hero Sword 1");
    hero->Hit(10000, nullptr);
    game.StepUntil([] { return false; }, 0.2);
    const screen_view::ShownUnit* fallen = screen_view::Read(game.world()).Find(hero);
    ASSERT_NE(fallen, nullptr);  // the body stays a while, fading
    EXPECT_FALSE(fallen->bar.has_value());
}

}  // namespace
}  // namespace e2e
