/*
 * Paints the world's UI elements through Dear ImGui. Draw collects the shown elements, gives each
 * a Placement on the screen, sorts them from back to front and hands them to DrawElement, which
 * picks the shapes for a label, image or button. Painter does the drawing and is where the y-up
 * pixels of the UI are turned into ImGui's y-down ones. An ImGui frame must be open while Draw
 * runs, because it reads the display size and appends to that frame's background draw list.
 */
#include "platform/backends/desktop/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/backends/desktop/ImGuiLayer.h"
#include "platform/backends/gl/RenderView.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonPresses.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiLayout.h"

namespace platform::desktop {
namespace {

// Distance between the tops of two lines, as a multiple of the text size.
constexpr float kLineSpacing = 1.12f;
// Text outlines are this fraction of the text's size wide, drawn as copies offset all round.
constexpr float kOutlineWidth = 0.08f;
// Unit directions: 0.71 is about 1 / sqrt(2), so the diagonal copies lie as far out as the
// straight ones and the outline is evenly wide.
const ImVec2 kOutlineOffsets[] = {{-1, 0},          {1, 0},          {0, -1},         {0, 1},
                                  {-0.71f, -0.71f}, {0.71f, -0.71f}, {-0.71f, 0.71f}, {0.71f, 0.71f}};

// Adding 0.5 rounds to the nearest step instead of cutting off: 0.5 becomes 128. `alphaScale` is
// applied before the clamp.
ImU32 ToImColor(const Color& c, float alphaScale = 1) {
    const auto channel = [](float v) { return static_cast<int>(math::Clamp01(v) * 255.0f + 0.5f); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a * alphaScale));
}

// The weights add up to 1, so black gives 0 and white gives 1, which the thresholds below are
// measured against.
float Luminance(const Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Where an element's own pixels land on the screen: screen = origin + pixel * scale, in screen
// pixels with y up. Identity for screen-space elements.
struct Placement {
    Vector2 origin{0, 0};
    float scale = 1;
    float depth = 0;  // world-space only, for sorting
};

struct Item {
    const UiElement* element;
    Placement placement;
    bool worldSpace;
    int order;
    std::size_t index;
};

// Borrows the draw list and the fonts, so it must not outlive the Draw call that creates it.
class Painter {
public:
    Painter(ImDrawList& list, const ImGuiLayer& fonts, float screenHeight)
        : list_(list), fonts_(fonts), screenHeight_(screenHeight) {}

    // A rectangle in the element's pixels, to ImGui's top-left-origin pixels.
    void ToImGui(const ScreenRect& r, const Placement& p, ImVec2& topLeft, ImVec2& bottomRight) const {
        // The flip swaps the vertical ends, so the upper edge comes from `hi`. On a screen 800
        // high, an unscaled rectangle from y = 100 to 150 gets top 650 and bottom 700.
        const Vector2 lo = p.origin + r.min * p.scale;
        const Vector2 hi = p.origin + r.max() * p.scale;
        topLeft = ImVec2(lo.x, screenHeight_ - hi.y);
        bottomRight = ImVec2(hi.x, screenHeight_ - lo.y);
    }

    void Rect(const ScreenRect& r, const Placement& p, ImU32 color, float rounding = 0) {
        ImVec2 a, b;
        ToImGui(r, p, a, b);
        // Empty or inverted rectangles draw nothing.
        if (b.x - a.x > 0 && b.y - a.y > 0)
            list_.AddRectFilled(a, b, color, rounding);
    }

    // Lines split at "\n", each aligned in the rectangle, the block centred vertically.
    void Text(std::string_view text, const ScreenRect& r, const Placement& p, float pixels,
              const Color& color, TextAlignment alignment) {
        if (text.empty() || pixels < 1)
            return;
        ImVec2 a, b;
        ToImGui(r, p, a, b);
        ImFont* font = fonts_.FontFor(pixels);
        std::vector<std::string_view> lines;
        // Ends only after the piece behind the last "\n" is stored, so "a\n" yields two lines, the
        // second empty, and that empty line still counts in the block's height.
        for (std::size_t at = 0;;) {
            const std::size_t end = text.find('\n', at);
            lines.push_back(
                text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
            if (end == std::string_view::npos)
                break;
            at = end + 1;
        }
        const float lineHeight = pixels * kLineSpacing;
        // Half the block's height goes above the middle, and the last term centres the glyphs
        // within their line. Two lines of 50 pixel text (line height 56) around y = 300 start at
        // 300 - 56 + 3 = 247.
        float y = (a.y + b.y) * 0.5f - lineHeight * static_cast<float>(lines.size()) * 0.5f +
                  (lineHeight - pixels) * 0.5f;
        // An outline of the opposite lightness all round, plus a soft shadow below it, keeps
        // every label readable on any ground: white text sits in near-black, dark text in white.
        const bool light = Luminance(color) > 0.4f;
        // Outline and shadow fade together with the text.
        const float alpha = math::Clamp01(color.a);
        const ImU32 outline = light ? IM_COL32(12, 14, 20, static_cast<int>(255 * alpha))
                                    : IM_COL32(255, 255, 255, static_cast<int>(255 * alpha));
        // Small text keeps a visible outline: 20 pixel text would get 1.6 and is raised to 2,
        // while 50 pixel text gets 4.
        const float width = std::max(2.0f, pixels * kOutlineWidth);
        for (std::string_view line : lines) {
            const char* begin = line.data();
            const char* finish = line.data() + line.size();
            // The huge width limit and a wrap width of 0 mean that lines break at "\n" only.
            const float lineWidth = font->CalcTextSizeA(pixels, 1e9f, 0, begin, finish).x;
            float x = a.x;
            if (alignment == TextAlignment::Center)
                x = (a.x + b.x - lineWidth) * 0.5f;
            else if (alignment == TextAlignment::Right)
                x = b.x - lineWidth;
            // Later calls cover earlier ones, so the order has to stay shadow, outline, text.
            list_.AddText(font, pixels, ImVec2(x + width * 0.7f, y + width * 1.6f),
                          IM_COL32(0, 0, 0, static_cast<int>(70 * alpha)), begin, finish);
            for (const ImVec2& o : kOutlineOffsets)
                list_.AddText(font, pixels, ImVec2(x + o.x * width, y + o.y * width), outline, begin, finish);
            list_.AddText(font, pixels, ImVec2(x, y), ToImColor(color), begin, finish);
            y += lineHeight;
        }
    }

private:
    ImDrawList& list_;
    const ImGuiLayer& fonts_;
    float screenHeight_;
};

// Alpha is left alone, so darkening does not change how see-through a colour is.
Color Darker(const Color& c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// Draws by the element's actual type; a UiElement that is none of the three adds nothing.
// `pressed` may be null, and then no button looks pressed.
void DrawElement(Painter& painter, const Item& item, const Button* pressed) {
    const UiElement& element = *item.element;
    // Needed for the font size only, which is given in reference pixels. The rectangles are passed
    // on without it, with just the placement's scale to follow.
    const float scale = element.Frame().scale;  // reference pixels to the element's own pixels
    if (const auto* label = dynamic_cast<const TextLabel*>(&element)) {
        painter.Text(label->text, label->Rect(), item.placement,
                     label->fontSize * scale * item.placement.scale, label->color, label->alignment);
    } else if (const auto* image = dynamic_cast<const Image*>(&element)) {
        if (image->FillAmount() > 0)
            painter.Rect(image->FilledRect(), item.placement, ToImColor(image->color));
    } else if (const auto* button = dynamic_cast<const Button*>(&element)) {
        const ScreenRect r = button->Rect();
        const float alpha = button->interactable ? 1.0f : 0.5f;
        const Color face = button == pressed ? Darker(button->color, 0.82f) : button->color;
        const float rounding = std::min(r.size.x, r.size.y) * item.placement.scale * 0.22f;
        // The whole shape is painted in a darker tone first, and the face then covers all but a
        // strip of it.
        painter.Rect(r, item.placement, ToImColor(Darker(face, 0.7f), alpha), rounding);
        ScreenRect inner = r;
        const float border = std::max(1.0f, r.size.y * 0.05f);
        // y points up here, so raising `min` and shortening the height by the same amount frees
        // the bottom edge and leaves the top where it was. A button 100 high shows a dark strip of
        // 5 below a face of 95.
        inner.min += Vector2(0, border);
        inner.size -= Vector2(0, border);
        painter.Rect(inner, item.placement, ToImColor(face, alpha), rounding);
        // Judged by the face as drawn, so the text colour follows the darkened face of a pressed
        // button too.
        const Color text = Luminance(face) > 0.6f ? Color{0.12f, 0.14f, 0.2f, alpha} : Color{1, 1, 1, alpha};
        painter.Text(button->label, r, item.placement, r.size.y * 0.42f * item.placement.scale, text,
                     TextAlignment::Center);
    }
}

}  // namespace

// `view` may be null when there is no camera picture to place things in; world-space elements are
// then left out and screen-space ones are still drawn.
void UiRenderer::Draw(World& world, const gl::RenderView* view) const {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    std::vector<Item> items;
    std::size_t index = 0;
    for (const UiElement* element : world.FindObjectsOfType<UiElement>()) {
        if (!element->IsShown())
            continue;
        const Canvas* canvas = element->OwningCanvas();
        Item item{
            element, {}, !element->IsScreenSpace(), canvas != nullptr ? canvas->sortingOrder : 0, index++};
        if (item.worldSpace) {
            if (view == nullptr)
                continue;
            const auto at = view->WorldToScreen(canvas->transform().position());
            // The canvas has no position on the screen, so its elements are skipped.
            if (!at)
                continue;
            const Vector3 scale = canvas->transform().lossyScale();
            item.placement.origin = Vector2(at->x, at->y);
            item.placement.depth = at->z;
            // World units per element pixel times screen pixels per world unit at that depth. With
            // 0.01 units a pixel, a scale of 1 and 50 pixels per unit, one element pixel covers
            // half a screen pixel.
            item.placement.scale =
                canvas->worldUnitsPerPixel * std::abs(scale.x) * view->PixelsPerUnitAt(at->z);
        }
        items.push_back(item);
    }
    // World-space elements come first, so the screen-space ones cover them. Among themselves they
    // go from far to near, and screen-space ones by ascending sortingOrder. Equal items keep the
    // order in which the world listed them, which is why the sort must be stable.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.worldSpace != b.worldSpace)
            return a.worldSpace;
        if (a.worldSpace)
            return a.placement.depth > b.placement.depth;
        return a.order < b.order;
    });

    // The background list lies behind every ImGui window, so a menu opened over the game covers
    // the interface.
    Painter painter(*ImGui::GetBackgroundDrawList(), fonts_, display.y);
    const UiPointer* pointer = world.FindService<UiPointer>();
    const Button* pressed = pointer != nullptr ? pointer->PressedButton() : nullptr;
    for (const Item& item : items)
        DrawElement(painter, item, pressed);
}

}  // namespace platform::desktop
