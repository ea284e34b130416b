/*
 * Checks where interface elements land and how much of an image counts as filled. The first test
 * hands PlaceRect a parent rectangle directly; the others build objects in a world and read the
 * results back from the components. Rectangles are written as lower-left corner, then size, with y
 * growing upwards. No test steps the world, so a changed size, canvas or fill has to show at the
 * next read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace {

using namespace platform;

TEST(LayoutTest, PlaceRectAnchorsPivotsStretchesAndScales) {
    const ScreenRect parent{{100, 200}, {400, 800}};
    struct Case {
        RectLayout layout;
        float scale;
        ScreenRect expected;
    };
    // Layouts list lower anchor, upper anchor, pivot, offset and size. Size adds to the span
    // between the anchors, so -20 across a 400 parent leaves 380. In the last case the anchor is
    // (500, 1000), the halved offset gives (490, 990), and taking off the 50 x 20 size gives (440,
    // 970).
    const Case cases[] = {
        // centred, fixed size
        {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}}, 1, {{200, 560}, {200, 80}}},
        // bottom-left corner, pivot at its own corner, moved up and right
        {{{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}}, 1, {{110, 220}, {50, 50}}},
        // stretched over the whole parent with a 10-pixel margin all round
        {{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}, 1, {{110, 210}, {380, 780}}},
        // top-right, at half scale: size and offset shrink, anchors do not
        {{{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 40}}, 0.5f, {{440, 970}, {50, 20}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceRect(c.layout, parent, c.scale), c.expected);
}

struct UiFixture : ::testing::Test {
    // Declared first because both references below are initialised from it.
    World world;
    Scene& scene = world.CreateScene("Main");
    UiScreen& screen = world.Service<UiScreen>();
};

TEST_F(UiFixture, ChildrenSitInTheirParentElementAndFollowTheScreenScale) {
    GameObject& window = scene.CreateObject("ResultWindow");
    Image& panel = window.AddComponent<Image>();
    panel.rect.size = {800, 600};
    GameObject& between = scene.CreateObject("Group", &window);  // no interface part of its own
    TextLabel& header = scene.CreateObject("Header", &between).AddComponent<TextLabel>();
    // Hangs 10 below the panel's top edge at full width: 660 + 600 - 10 - 100 = 1150.
    header.rect = {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 100}};

    EXPECT_EQ(panel.Rect(), (ScreenRect{{140, 660}, {800, 600}}));
    EXPECT_EQ(header.Rect(), (ScreenRect{{140, 1150}, {800, 100}}));
    EXPECT_TRUE(header.IsScreenSpace());

    screen.size = {540, 960};  // the desktop window: half the reference size
    EXPECT_EQ(panel.Rect(), (ScreenRect{{70, 330}, {400, 300}}));
    EXPECT_EQ(header.Rect(), (ScreenRect{{70, 575}, {400, 50}}));
}

TEST_F(UiFixture, WorldSpaceCanvasPlacesInCanvasPixelsAndDisabledCanvasHides) {
    GameObject& bar = scene.CreateObject("HpBar");
    Canvas& canvas = bar.AddComponent<Canvas>();
    canvas.renderMode = CanvasMode::WorldSpace;
    canvas.size = {100, 20};
    Image& fill = scene.CreateObject("Fill", &bar).AddComponent<Image>();
    fill.rect = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    screen.size = {540, 960};  // the screen's scale does not reach world-space canvases

    // The canvas rectangle is centred on its origin, so 100 x 20 starts at (-50, -10).
    EXPECT_EQ(fill.Rect(), (ScreenRect{{-50, -10}, {100, 20}}));
    EXPECT_FALSE(fill.IsScreenSpace());
    EXPECT_EQ(fill.OwningCanvas(), &canvas);
    EXPECT_TRUE(fill.IsShown());
    canvas.SetEnabled(false);
    EXPECT_FALSE(fill.IsShown());
}

TEST_F(UiFixture, FillAmountIsClampedAndShapesTheFilledPart) {
    Image& fill = scene.CreateObject("Fill").AddComponent<Image>();
    fill.rect.size = {200, 20};
    // NaN needs its own case because every ordering comparison with it is false, so a plain clamp
    // can let it through.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-1, 0},  {1.5f, 1},    {0, 0},
                                             {1, 1},         {NAN, 0}, {INFINITY, 1}};
    for (const auto& [given, kept] : cases) {
        fill.SetFillAmount(given);
        EXPECT_EQ(fill.FillAmount(), kept) << given;
    }
    fill.SetFillAmount(0.25f);
    // A quarter of the 200 width is 50, kept at the left edge; vertically, a quarter of 20 is 5,
    // kept at the bottom.
    EXPECT_EQ(fill.FilledRect(), (ScreenRect{{440, 950}, {50, 20}}));
    fill.fillMethod = FillMethod::Vertical;
    EXPECT_EQ(fill.FilledRect(), (ScreenRect{{440, 950}, {200, 5}}));
}

TEST_F(UiFixture, CopiedImageKeepsItsFillWithinRange) {
    Image& original = scene.CreateObject("Fill").AddComponent<Image>();
    // A value inside the range, so a copy reset to empty or full would fail.
    original.SetFillAmount(0.4f);
    GameObject& copy = world.Instantiate(original.gameObject());
    EXPECT_FLOAT_EQ(copy.GetComponent<Image>()->FillAmount(), 0.4f);
}

}  // namespace
