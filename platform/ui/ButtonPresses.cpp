/*
 * Finds buttons by text or by screen point and turns pointer state into clicks. UiPointer
 * remembers the button under the start of a press, and clicks it on release only if ButtonAt()
 * still finds that same one. Feed() splits a snapshot holding several changes into ordered
 * Update() calls.
 */
#include "platform/ui/ButtonPresses.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

Button* FindPressableButton(const World& world, std::string_view labelOrName) {
    for (Button* button : world.FindObjectsOfType<Button>()) {
        if (button->IsPressable() &&
            (button->label == labelOrName || button->gameObject().name == labelOrName))
            return button;
    }
    return nullptr;
}

bool PressButton(const World& world, std::string_view labelOrName) {
    Button* button = FindPressableButton(world, labelOrName);
    if (button == nullptr)
        return false;
    button->Click();
    return true;
}

Button* ButtonAt(const World& world, const Vector2& screenPoint) {
    Button* top = nullptr;
    int topOrder = 0;
    for (Button* button : world.FindObjectsOfType<Button>()) {
        if (!button->IsPressable() || !button->IsScreenSpace())
            continue;
        const UiFrame frame = button->Frame();
        if (!frame.rect.Contains(screenPoint))
            continue;
        // A button without a canvas ranks as order 0, level with a canvas left at its default.
        const int order = frame.canvas != nullptr ? frame.canvas->sortingOrder : 0;
        // Later in query order draws later, so on top among equals.
        if (top == nullptr || order >= topOrder) {
            top = button;
            topOrder = order;
        }
    }
    return top;
}

void UiPointer::Update(bool held, bool releasedThisFrame, const Vector2& position) {
    // Only the change from up to down picks a button, so dragging a held pointer onto one does not
    // start a press.
    if (held && !wasHeld_)
        pressed_ = ButtonAt(world_, position);
    if (releasedThisFrame) {
        Button* pressed = pressed_.Get();
        // Cleared before the click, so code run by Click() already sees no pressed button.
        pressed_ = nullptr;
        if (pressed != nullptr && pressed == ButtonAt(world_, position))
            pressed->Click();
    }
    wasHeld_ = held;
}

void UiPointer::Feed(const PointerState& pointer) {
    if (pointer.pressed && pointer.released && !pointer.held) {
        // One Update() with held false would never record where this press began.
        Update(true, false, pointer.position);
        Update(false, true, pointer.position);
        return;
    }
    // This call leaves wasHeld_ false, so the last Update() sees a new press.
    if (pointer.pressed && pointer.released && pointer.held) {
        // Up, then down again, within one frame: finish the first press, start the second.
        Update(false, true, pointer.position);
    }
    Update(pointer.held, pointer.released && !pointer.held, pointer.position);
}

}  // namespace platform
