/*
 * Resolves interface rectangles by recursion up the object tree: Frame asks ParentFrame for the
 * nearest enclosing frame, and PlaceRect fits the layout inside it. Scale and canvas pass down
 * unchanged from the root. Nothing is cached here, so each call walks the ancestors again.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

ScreenRect PlaceRect(const RectLayout& layout, const ScreenRect& parent, float scale) {
    const Vector2 lo = parent.min + parent.size * layout.anchorMin;
    const Vector2 hi = parent.min + parent.size * layout.anchorMax;
    // Stretched over a 1080-wide parent, a size of -40 at scale 0.5 gives 1080 - 20 = 1060.
    const Vector2 size = (hi - lo) + layout.size * scale;
    const Vector2 pivotAt = lo + (hi - lo) * layout.pivot + layout.position * scale;
    return {pivotAt - size * layout.pivot, size};
}

float UiScreen::Scale() const {
    if (referenceSize.x <= 0 || referenceSize.y <= 0)
        return 1;
    // The smaller ratio keeps both axes inside: 1080 x 2400 against 1080 x 1920 gives min(1, 1.25)
    // = 1.
    return std::min(size.x / referenceSize.x, size.y / referenceSize.y);
}

UiFrame Canvas::Frame() const {
    if (renderMode == CanvasMode::WorldSpace)
        return {{-size * 0.5f, size}, 1, this};
    const UiScreen& screen = world().Service<UiScreen>();
    return {screen.Rect(), screen.Scale(), this};
}

UiFrame UiElement::ParentFrame() const {
    // A canvas on the element's own object is its root.
    if (const Canvas* canvas = gameObject().GetComponent<Canvas>())
        return canvas->Frame();
    // Objects without interface parts between elements are passed through.
    for (const GameObject* o = gameObject().parent(); o != nullptr; o = o->parent()) {
        // Tested before the canvas: an element sharing its object with a canvas already resolves
        // against that canvas in its own Frame.
        if (const UiElement* element = o->GetComponent<UiElement>())
            return element->Frame();
        if (const Canvas* canvas = o->GetComponent<Canvas>())
            return canvas->Frame();
    }
    const UiScreen& screen = world().Service<UiScreen>();
    return {screen.Rect(), screen.Scale(), nullptr};
}

UiFrame UiElement::Frame() const {
    const UiFrame parent = ParentFrame();
    return {PlaceRect(rect, parent.rect, parent.scale), parent.scale, parent.canvas};
}

bool UiElement::IsScreenSpace() const {
    const Canvas* canvas = OwningCanvas();
    return canvas == nullptr || canvas->renderMode == CanvasMode::ScreenSpace;
}

bool UiElement::IsShown() const {
    if (!IsActiveAndEnabled())
        return false;
    // Goes on past the nearest canvas, so a disabled outer canvas also hides elements of nested
    // ones.
    for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
        for (const Canvas* canvas : o->GetComponents<Canvas>()) {
            if (!canvas->enabled())
                return false;
        }
    }
    return true;
}

}  // namespace platform
