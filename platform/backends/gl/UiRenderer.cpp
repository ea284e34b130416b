/*
 * Gathers the world's shown interface elements into a list, works out where each lands on the
 * screen, sorts the list from back to front and paints it into the batch. Painter turns rectangles
 * with y up into the batch's window pixels with y down, so the batch must have been begun with the
 * right window size before DrawInterface is called. Paint order is the only layering, since the
 * batch draws in the order things were added. Nothing is drawn to the framebuffer here; that waits
 * for the batch's Flush.
 */
#include "platform/backends/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backends/gl/FontAtlas.h"
#include "platform/backends/gl/ModalWindow.h"
#include "platform/backends/gl/RenderView.h"
#include "platform/backends/gl/UiBatch.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonPresses.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiLayout.h"

namespace platform::gl {
namespace {

// Distance from one line's top to the next as a multiple of the text size: 20 pixel text steps
// down 22.4 pixels.
constexpr float kLineSpacing = 1.12f;
// Text outlines are this fraction of the text's size wide, drawn as copies offset all round.
constexpr float kOutlineWidth = 0.08f;
// Diagonals use 0.71, about one over the square root of two, so all eight copies lie about one
// outline width from the text.
const Vector2 kOutlineOffsets[] = {{-1, 0},          {1, 0},          {0, -1},         {0, 1},
                                   {-0.71f, -0.71f}, {0.71f, -0.71f}, {-0.71f, 0.71f}, {0.71f, 0.71f}};

// Rec. 709 weights, which add up to 1, so white gives 1 and black 0. Alpha plays no part.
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

// An element with its sort keys. The pointer is borrowed from the world, so an item must not
// outlive the DrawInterface call that made it.
struct Item {
    const UiElement* element;
    Placement placement;
    bool worldSpace;
    int order;
    std::size_t index;
};

class Painter {
public:
    Painter(UiBatch& batch, const FontAtlas& font) : batch_(batch), font_(font) {}

    // A rectangle in the element's pixels, to window pixels with y down.
    void ToWindow(const ScreenRect& r, const Placement& p, Vector2& topLeft, Vector2& bottomRight) const {
        // The flip swaps the vertical edges: in a window 960 high, a rectangle from y 100 up to
        // 150 gets its top at 810 and its bottom at 860.
        const float height = batch_.window().y;
        const Vector2 lo = p.origin + r.min * p.scale;
        const Vector2 hi = p.origin + r.max() * p.scale;
        topLeft = Vector2(lo.x, height - hi.y);
        bottomRight = Vector2(hi.x, height - lo.y);
    }

    void Rect(const ScreenRect& r, const Placement& p, const Color& color, float rounding = 0) {
        Vector2 a, b;
        ToWindow(r, p, a, b);
        if (b.x - a.x > 0 && b.y - a.y > 0)
            batch_.Rect(a, b, color, rounding);
    }

    // Lines split at "\n", each aligned in the rectangle, the block centred vertically. A line of
    // words wider than the rectangle is wrapped at its spaces, so a long hint stays on a phone's
    // screen; a single word (a damage number, a count) is never broken.
    void Text(std::string_view text, const ScreenRect& r, const Placement& p, float pixels,
              const Color& color, TextAlignment alignment) {
        // Text under one pixel high, such as a label on a very distant canvas, is skipped.
        if (text.empty() || pixels < 1)
            return;
        Vector2 a, b;
        ToWindow(r, p, a, b);
        std::vector<std::string> lines;
        // Runs until no line break is left. A break at the very end still adds an empty last line,
        // which counts in the height of the block.
        for (std::size_t at = 0;;) {
            const std::size_t end = text.find('\n', at);
            const std::string_view line =
                text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
            // Both the room and the text width are in window pixels, so wrapping follows the size
            // as drawn, placement scale included.
            const float room = b.x - a.x;
            if (line.find(' ') != std::string_view::npos && font_.TextWidth(pixels, line) > room) {
                for (std::string& part : modal::WrapText(font_, pixels, line, room))
                    lines.push_back(std::move(part));
            } else {
                lines.emplace_back(line);
            }
            if (end == std::string_view::npos)
                break;
            at = end + 1;
        }
        const float lineHeight = pixels * kLineSpacing;
        // Half of the extra line spacing is added back so that the glyphs, not the line slots, are
        // centred. One 20 pixel line centred on 100 starts at 100 - 11.2 + 1.2 = 90 and ends at
        // 110.
        float y = (a.y + b.y) * 0.5f - lineHeight * static_cast<float>(lines.size()) * 0.5f +
                  (lineHeight - pixels) * 0.5f;
        // An outline of the opposite lightness all round, plus a soft shadow below it, keeps
        // every label readable on any ground: white text sits in near-black, dark text in white.
        const bool light = Luminance(color) > 0.4f;
        const float alpha = math::Clamp01(color.a);
        // Rounded down to a whole 8-bit step: an alpha of 0.5 gives 127/255.
        const float outlineAlpha = std::floor(255 * alpha) / 255;
        const Color outline =
            light ? Color{12 / 255.0f, 14 / 255.0f, 20 / 255.0f, outlineAlpha} : Color{1, 1, 1, outlineAlpha};
        const Color shadow{0, 0, 0, std::floor(70 * alpha) / 255};
        const Color& fill = color;
        // The 2 pixel minimum holds for text up to 25 pixels; at 50 pixels the outline is 4 wide.
        const float width = std::max(2.0f, pixels * kOutlineWidth);
        for (const std::string& line : lines) {
            const float lineWidth = font_.TextWidth(pixels, line);
            // Left alignment is the fallback. A line wider than the rectangle is not clipped:
            // centred, it sticks out equally on both sides.
            float x = a.x;
            if (alignment == TextAlignment::Center)
                x = (a.x + b.x - lineWidth) * 0.5f;
            else if (alignment == TextAlignment::Right)
                x = b.x - lineWidth;
            // The shadow goes first, then the outline copies, then the fill, because later text
            // covers earlier text in the batch.
            batch_.Text(font_, pixels, {x + width * 0.7f, y + width * 1.6f}, shadow, line);
            for (const Vector2& o : kOutlineOffsets)
                batch_.Text(font_, pixels, {x + o.x * width, y + o.y * width}, outline, line);
            batch_.Text(font_, pixels, {x, y}, fill, line);
            y += lineHeight;
        }
    }

private:
    // Both are held by reference and must outlive the painter.
    UiBatch& batch_;
    const FontAtlas& font_;
};

Color Faded(const Color& c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

Color Darker(const Color& c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// Picks the drawing by the element's runtime type; an element that is none of the three kinds
// draws nothing.
void DrawElement(Painter& painter, const Item& item, const Button* pressed) {
    const UiElement& element = *item.element;
    const float scale = element.Frame().scale;  // reference pixels to the element's own pixels
    if (const auto* label = dynamic_cast<const TextLabel*>(&element)) {
        painter.Text(label->text, label->Rect(), item.placement,
                     label->fontSize * scale * item.placement.scale, label->color, label->alignment);
    } else if (const auto* image = dynamic_cast<const Image*>(&element)) {
        if (image->FillAmount() > 0)
            painter.Rect(image->FilledRect(), item.placement, image->color);
    } else if (const auto* button = dynamic_cast<const Button*>(&element)) {
        const ScreenRect r = button->Rect();
        const float alpha = button->interactable ? 1.0f : 0.5f;
        // Without a pressed button the pointer is null and matches no element, so the plain colour
        // is used.
        const Color face = button == pressed ? Darker(button->color, 0.82f) : button->color;
        // Scaled to screen pixels here because Painter::Rect hands the rounding on unchanged,
        // while it scales the rectangle itself.
        const float rounding = std::min(r.size.x, r.size.y) * item.placement.scale * 0.22f;
        painter.Rect(r, item.placement, Faded(Darker(face, 0.7f), alpha), rounding);
        ScreenRect inner = r;
        // With y up, raising the bottom and cutting the height by the same amount keeps the top
        // edge in place and leaves a strip of the darker base showing below. A button 60 high
        // shows 3 pixels of it.
        const float border = std::max(1.0f, r.size.y * 0.05f);
        inner.min += Vector2(0, border);
        inner.size -= Vector2(0, border);
        painter.Rect(inner, item.placement, Faded(face, alpha), rounding);
        // Contrast is judged on the face as drawn, after any darkening for a press.
        const Color text = Luminance(face) > 0.6f ? Color{0.12f, 0.14f, 0.2f, alpha} : Color{1, 1, 1, alpha};
        painter.Text(button->label, r, item.placement, r.size.y * 0.42f * item.placement.scale, text,
                     TextAlignment::Center);
    }
}

}  // namespace

void DrawInterface(World& world, const RenderView* view, UiBatch& batch, const FontAtlas& font) {
    std::vector<Item> items;
    std::size_t index = 0;
    for (const UiElement* element : world.FindObjectsOfType<UiElement>()) {
        if (!element->IsShown())
            continue;
        const Canvas* canvas = element->OwningCanvas();
        Item item{
            element, {}, !element->IsScreenSpace(), canvas != nullptr ? canvas->sortingOrder : 0, index++};
        if (item.worldSpace) {
            // Without a camera there is nothing to project through.
            if (view == nullptr)
                continue;
            const auto at = view->WorldToScreen(canvas->transform().position());
            if (!at)
                continue;
            const Vector3 scale = canvas->transform().lossyScale();
            item.placement.origin = Vector2(at->x, at->y);
            item.placement.depth = at->z;
            // Screen pixels per canvas pixel: 0.01 units per pixel, a canvas scale of 1 and 100
            // screen pixels per unit give 1. Only the x scale counts, so canvas pixels stay
            // square, and its sign is dropped so a mirrored canvas is not flipped.
            item.placement.scale =
                canvas->worldUnitsPerPixel * std::abs(scale.x) * view->PixelsPerUnitAt(at->z);
        }
        items.push_back(item);
    }
    // The sort must be stable: elements of one world-space canvas share a depth and those of one
    // screen canvas share an order, so query order alone keeps a bar's fill over its background.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.worldSpace != b.worldSpace)
            return a.worldSpace;
        if (a.worldSpace)
            return a.placement.depth > b.placement.depth;
        return a.order < b.order;
    });

    Painter painter(batch, font);
    // The pointer service may be absent; then no button is shown pressed.
    const UiPointer* pointer = world.FindService<UiPointer>();
    const Button* pressed = pointer != nullptr ? pointer->PressedButton() : nullptr;
    for (const Item& item : items)
        DrawElement(painter, item, pressed);
}

}  // namespace platform::gl
