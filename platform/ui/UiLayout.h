#pragma once
// Where interface elements lie on the screen: a small anchored-rectangle model.
//
// Screen pixels have their origin at the bottom-left with y up, like pointer positions. Layouts
// are authored in reference pixels for a 1080 x 1920 upright phone screen and scaled to the real
// screen (UiScreen). An element is placed inside its parent element's rectangle (or its canvas,
// or the screen): anchorMin/anchorMax are fractions of the parent rectangle (equal for a fixed
// size, apart to stretch), `size` is added to the anchored span, `position` moves the element's
// `pivot` away from the anchors' pivot point.

#include <array>
#include <string_view>

#include "platform/core/Archive.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

class Canvas;

struct ScreenRect {
    Vector2 min{0, 0};
    Vector2 size{0, 0};

    Vector2 max() const { return min + size; }
    Vector2 center() const { return min + size * 0.5f; }
    // Edges count as inside, so a press on the border of a button still hits it.
    bool Contains(const Vector2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const ScreenRect&) const = default;
};

struct RectLayout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0, 0};  // reference pixels
    Vector2 size{200, 80};   // reference pixels

    void Fields(Archive& ar) {
        ar("anchorMin", anchorMin);
        ar("anchorMax", anchorMax);
        ar("pivot", pivot);
        ar("position", position);
        ar("size", size);
    }
};

// The rectangle `layout` gives inside `parent`, with reference pixels multiplied by `scale`.
ScreenRect PlaceRect(const RectLayout& layout, const ScreenRect& parent, float scale);

// The screen the interface is laid out on; a per-world service the desktop updates on resize.
struct UiScreen {
    Vector2 size{1080, 1920};
    Vector2 referenceSize{1080, 1920};

    // Reference pixels to screen pixels: the layout shrinks or grows to fit the screen whole.
    float Scale() const;
    ScreenRect Rect() const { return {{0, 0}, size}; }
};

// What an element is placed in: a rectangle, the scale of reference pixels in it, and the canvas
// it belongs to (none for elements placed straight on the screen).
struct UiFrame {
    ScreenRect rect;
    float scale = 1;
    const Canvas* canvas = nullptr;
};

enum class CanvasMode { ScreenSpace, WorldSpace };

template <>
struct EnumNames<CanvasMode> {
    static constexpr std::array<std::string_view, 2> names{"ScreenSpace", "WorldSpace"};
};

// The root of a group of interface elements. A screen-space canvas covers the screen; a
// world-space canvas (a health bar above a unit) is a `size`-pixel rectangle centred on its
// object, drawn in the scene at `worldUnitsPerPixel`. Higher `sortingOrder` draws on top and
// takes presses first. Disabling the canvas hides everything in it.
class Canvas final : public Component {
    SKYHAND_COMPONENT(Canvas)

public:
    CanvasMode renderMode = CanvasMode::ScreenSpace;
    int sortingOrder = 0;
    Vector2 size{100, 20};             // world-space canvases only, in canvas pixels
    float worldUnitsPerPixel = 0.01f;  // world-space canvases only

    void Fields(Archive& ar) override {
        ar("renderMode", renderMode);
        ar("sortingOrder", sortingOrder);
        ar("size", size);
        ar("worldUnitsPerPixel", worldUnitsPerPixel);
    }

    UiFrame Frame() const;
};

// Base of the interface elements (labels, images, buttons): the layout and where it lands.
class UiElement : public Component {
public:
    RectLayout rect;

    // The element's rectangle: in screen pixels on the screen and screen-space canvases, in
    // canvas pixels (centred on the canvas object) on world-space canvases.
    ScreenRect Rect() const { return Frame().rect; }
    // The element's own rectangle as the frame its child elements are placed in.
    UiFrame Frame() const;
    // The canvas the element belongs to, or none when it sits straight on the screen.
    const Canvas* OwningCanvas() const { return ParentFrame().canvas; }
    bool IsScreenSpace() const;
    // Active, enabled, and no canvas above it disabled: what the desktop draws.
    bool IsShown() const;

protected:
    UiFrame ParentFrame() const;
};

}  // namespace platform
