// Interface elements as drawn over the scene, and window presses reaching buttons.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "DesktopTestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace desktop_test {
namespace {

struct Interface : DesktopFixture {
    // A screen-space element on its own object; the object is the screen's child.
    template <class T>
    T& AddElement(const std::string& name, RectLayout rect) {
        T& element = scene.CreateObject(name).AddComponent<T>();
        element.rect = rect;
        return element;
    }

    // Pixels of the rectangle (screen pixels) within `tolerance` of `color`.
    static int Count(const desktop::RgbaImage& image, const ScreenRect& r, const Rgb& color, int tolerance) {
        int found = 0;
        for (int y = static_cast<int>(r.min.y) + 1; y < static_cast<int>(r.max().y) - 1; ++y)
            for (int x = static_cast<int>(r.min.x) + 1; x < static_cast<int>(r.max().x) - 1; ++x)
                found += Near(PixelAt(image, Vector2(x + 0.5f, y + 0.5f)), color, tolerance);
        return found;
    }

    void PushMouse(Uint32 type, int x, int yDown) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.which = 0;
        event.button.x = x;
        event.button.y = yDown;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
};

TEST_F(Interface, LabelTextIsDrawnInsideItsRectangleInItsColour) {
    // Top of the screen, 900 x 200 reference pixels: 450 x 100 on the 540 x 960 window.
    TextLabel& label =
        AddElement<TextLabel>("Title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -80}, {900, 200}});
    label.text = "LEVEL 1";
    label.fontSize = 96;
    label.color = {1, 0.85f, 0.2f, 1};
    const desktop::RgbaImage image = StepAndCapture();
    const ScreenRect r = label.Rect();
    EXPECT_EQ(r.size, Vector2(450, 100));
    const int text = Count(image, r, ToRgb(label.color), 30);
    EXPECT_GT(text, 800) << "too few text pixels in " << r.min.x << "," << r.min.y;
    // Nothing of it spills far outside: the band under the rectangle is sky or scene only.
    ScreenRect below{{r.min.x, r.min.y - 60}, {r.size.x, 50}};
    EXPECT_EQ(Count(image, below, ToRgb(label.color), 30), 0);

    label.gameObject().SetActive(false);
    EXPECT_EQ(Count(StepAndCapture(), r, ToRgb(label.color), 30), 0);
}

TEST_F(Interface, ASentenceWiderThanItsRectangleWrapsAtItsSpacesAndStaysOnScreen) {
    // A hint line at the font size of the game's hints is half again as wide as the screen.
    TextLabel& label =
        AddElement<TextLabel>("Hint", {{0.5f, 0.3f}, {0.5f, 0.3f}, {0.5f, 0.5f}, {0, 0}, {1000, 90}});
    label.text = "A bomber guards its swordsmen: drop one hero beside it and stand back";
    label.fontSize = 52;
    label.color = {1, 0.1f, 0.9f, 1};
    const desktop::RgbaImage image = StepAndCapture();
    const ScreenRect r = label.Rect();
    const Rgb fill = ToRgb(label.color);
    // Wrapped, every line stays between the rectangle's sides, and there is more than one.
    const ScreenRect band{{r.min.x, r.min.y - 120}, {r.size.x, r.size.y + 240}};
    EXPECT_GT(Count(image, band, fill, 30), 800);
    const ScreenRect leftOfIt{{0, band.min.y}, {r.min.x - 2, band.size.y}};
    const ScreenRect rightOfIt{{r.max().x + 2, band.min.y}, {540 - r.max().x - 2, band.size.y}};
    EXPECT_EQ(Count(image, leftOfIt, fill, 30), 0);
    EXPECT_EQ(Count(image, rightOfIt, fill, 30), 0);
    // The text's rows of pixels span well over one line's height (26 px letters on this window).
    int top = -1, bottom = -1;
    for (int y = static_cast<int>(band.min.y); y < static_cast<int>(band.max().y); ++y)
        if (Count(image, {{r.min.x, static_cast<float>(y) - 1}, {r.size.x, 3}}, fill, 30) > 0) {
            bottom = bottom < 0 ? y : bottom;
            top = y;
        }
    EXPECT_GT(top - bottom, 36) << "drawn on one line";

    // A single word is never broken: it stays on one line, spilling past a narrow rectangle.
    label.text = "1234567890";
    label.rect.size = {100, 90};
    const desktop::RgbaImage word = StepAndCapture();
    const ScreenRect wide{{0, r.min.y - 10}, {540, r.size.y + 20}};
    EXPECT_GT(Count(word, wide, fill, 30), 300);
    const ScreenRect offLine{{0, r.max().y + 12}, {540, 60}};
    EXPECT_EQ(Count(word, offLine, fill, 30), 0);
}

TEST_F(Interface, ImagesShowTheirFilledPartOnly) {
    Image& bar = AddElement<Image>("Bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-200, 0}, {400, 40}});
    bar.color = {1, 0, 1, 1};
    bar.SetFillAmount(0.25f);
    const desktop::RgbaImage image = StepAndCapture();
    const ScreenRect r = bar.Rect();  // 200 x 20 pixels from x 170
    ScreenRect filled = r, empty = r;
    filled.size.x *= 0.25f;
    empty.min.x += r.size.x * 0.3f;
    empty.size.x *= 0.7f;
    EXPECT_GT(Count(image, filled, {255, 0, 255}, 3),
              static_cast<int>((filled.size.x - 2) * (filled.size.y - 2) * 0.95f));
    EXPECT_EQ(Count(image, empty, {255, 0, 255}, 3), 0);
}

TEST_F(Interface, WorldSpaceBarsFloatOverTheirUnit) {
    GameObject& hp = scene.CreateObject("HpBar", red);
    hp.transform().SetLocalPosition({0, 2.5f, 0});
    Canvas& canvas = hp.AddComponent<Canvas>();
    canvas.renderMode = CanvasMode::WorldSpace;
    canvas.size = {100, 16};
    canvas.worldUnitsPerPixel = 0.01f;  // one scene unit across
    Image& fill = scene.CreateObject("Fill", &hp).AddComponent<Image>();
    fill.rect = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};  // the whole canvas
    fill.color = {1, 0, 1, 1};
    fill.SetFillAmount(0.5f);

    const desktop::RgbaImage image = StepAndCapture();
    // The bar faces the screen: one scene unit across the camera's right, centred on (-1.5, 2.5).
    const Vector3 centre(-1.5f, 2.5f, 0);
    const Vector3 right = camera->transform().right();
    const auto magenta = [&](float across, float up = 0) {
        const Rgb c = PixelAt(image, ScreenOf(centre + right * across) + Vector2(0, up));
        return Near(c, {255, 0, 255}, 3);
    };
    // Its left half on screen is filled.
    EXPECT_TRUE(magenta(-0.45f));
    EXPECT_TRUE(magenta(-0.1f));
    EXPECT_FALSE(magenta(0.1f));
    EXPECT_FALSE(magenta(-0.3f, 20));  // 16 canvas pixels high: well under 20 screen pixels
}

TEST_F(Interface, APressAndReleaseOnAButtonClicksItOnce) {
    Button& button = AddElement<Button>("Next", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 200}, {600, 160}});
    button.label = "NEXT";
    button.color = {0.3f, 0.8f, 0.35f, 1};
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    StepAndCapture();
    const ScreenRect r = button.Rect();
    const int x = static_cast<int>(r.center().x);
    const int yDown = 960 - static_cast<int>(r.center().y);

    // A quick click between two frames.
    PushMouse(SDL_MOUSEBUTTONDOWN, x, yDown);
    PushMouse(SDL_MOUSEBUTTONUP, x, yDown);
    ASSERT_TRUE(runner.PumpEvents());
    world.Step();
    EXPECT_EQ(clicks, 1);

    // A press on the button released off it does not click.
    PushMouse(SDL_MOUSEBUTTONDOWN, x, yDown);
    runner.PumpEvents();
    world.Step();
    PushMouse(SDL_MOUSEBUTTONUP, x, 20);
    runner.PumpEvents();
    world.Step();
    EXPECT_EQ(clicks, 1);

    // The button face shows in its colour.
    const Rgb face = PixelAt(StepAndCapture(), r.center() + Vector2(r.size.x * 0.4f, 0));
    EXPECT_TRUE(Near(face, ToRgb(button.color), 3)) << Describe(face);
}

}  // namespace
}  // namespace desktop_test
