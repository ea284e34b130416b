// The F1 overlay: hidden at start; when shown, the navmesh and the game's drawers appear.

#include <gtest/gtest.h>

#include "DesktopTestScene.h"
#include "platform/navigation/components/NavigationSystem.h"

namespace desktop_test {
namespace {

using DebugOverlay = DesktopFixture;

TEST_F(DebugOverlay, ShowsTheNavmeshAndTheDrawersOnlyWhenVisible) {
    NavGeometry ground;
    ground.AddBox({0, -0.5f, -4}, {14, 1, 30});
    ASSERT_TRUE(world.Service<NavigationSystem>().navWorld().Build(ground));
    int drawerCalls = 0;
    runner.overlay().AddDrawer([&](desktop::DebugDraw& draw) {
        ++drawerCalls;
        draw.Line({-3, 0.05f, 2}, {3, 0.05f, 2}, {1, 0, 1, 1});
    });

    const Vector2 open = ScreenOf({0, 0, 3});
    const Vector2 onLine = ScreenOf({0, 0.05f, 2});
    const desktop::RgbaImage hidden = StepAndCapture();
    EXPECT_EQ(drawerCalls, 0);
    EXPECT_FALSE(runner.overlay().IsVisible());

    runner.overlay().SetVisible(true);
    const desktop::RgbaImage shown = StepAndCapture();
    EXPECT_EQ(drawerCalls, 1);
    // Recast draws walkable polygons in a translucent blue over the ground.
    const Rgb before = PixelAt(hidden, open), after = PixelAt(shown, open);
    EXPECT_GT(after.b, before.b + 20) << Describe(before) << " -> " << Describe(after);
    const Rgb line = PixelAt(shown, onLine);
    EXPECT_TRUE(line.r > 200 && line.b > 200 && line.g < 100) << Describe(line);
}

}  // namespace
}  // namespace desktop_test
