#pragma once
// Presses on buttons without a window: the headless runner presses a button by its label or
// object name, and pointer scripts press buttons at screen points. The desktop uses the same hit
// test for the mouse.

#include <string_view>

#include "platform/core/Object.h"
#include "platform/input/Pointer.h"
#include "platform/math/Math.h"
#include "platform/ui/Button.h"

namespace platform {

class World;

// The first pressable button (shown and interactable), in scene query order, whose label or
// object name is `labelOrName`; none when there is no such button.
Button* FindPressableButton(const World& world, std::string_view labelOrName);
// Clicks that button; false when there is none to press.
bool PressButton(const World& world, std::string_view labelOrName);

// The pressable screen-space button under a screen point (pixels, origin bottom-left): of those
// containing it, the one drawn on top (highest canvas sorting order, then last in query order).
Button* ButtonAt(const World& world, const Vector2& screenPoint);

// Turns the primary pointer into button clicks, as a touch screen does: a press that starts on a
// button and is released over the same button clicks it. A per-world service; whoever reads the
// pointer feeds it once per frame.
class UiPointer {
public:
    explicit UiPointer(World& world) : world_(world) {}

    // This frame's pointer: held, released in this frame, and its position.
    void Update(bool held, bool releasedThisFrame, const Vector2& position);
    // The same from a frame's pointer snapshot, also when a whole press (or a release and a new
    // press) fell between two frames.
    void Feed(const PointerState& pointer);
    // The button the current press started on (none when it started elsewhere); game input such
    // as the hand can leave such presses alone.
    Button* PressedButton() const { return pressed_.Get(); }

private:
    World& world_;
    Ref<Button> pressed_;
    bool wasHeld_ = false;
};

}  // namespace platform
