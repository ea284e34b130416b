#pragma once
// What the windows drawn over a standing game (the pause menu, the error panel) share: the
// dimmed picture behind them, one look for the window itself and the large coloured buttons.
// They are laid out for the window's starting width and scaled with the window.

#include <imgui.h>

#include "platform/math/Math.h"

namespace platform::desktop::modal {

// How much larger than its reference layout a window of `display` pixels draws the modal.
float Scale(Vector2 display);

// Darkens the whole game picture behind the modal by `alpha` (0..255).
void DimBackdrop(Vector2 display, unsigned alpha);

// Centres the next window in the display with `size` (a height of 0 fits the content) and pushes
// its rounded, padded look; PopWindowStyle undoes the push after ImGui::End.
void PushCentredWindowStyle(Vector2 display, ImVec2 size, const ImVec4& background, float scale);
void PopWindowStyle();

// A button of `color` that lightens under the pointer and darkens while pressed.
bool BigButton(const char* label, ImVec2 size, const ImVec4& color);

}  // namespace platform::desktop::modal
