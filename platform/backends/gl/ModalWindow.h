#pragma once
// What the windows drawn over a standing game (the pause menu, the error panel, later a shop)
// share: the dimmed picture behind them, one look for the window itself, and their widgets —
// large coloured buttons and a slider — worked by the pointer (a mouse or a finger) the backend
// hands them each frame. They are laid out for a 540 x 960 screen and scaled with the window.
//
// A button is clicked when a press that began on it ends on it (also when both fall between two
// frames); it lightens under a mouse and darkens while held. Positions are window pixels, y down.

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Pointer.h"
#include "platform/math/Math.h"

namespace platform::gl {

class FontAtlas;
class UiBatch;

namespace modal {

// How much larger than its reference layout a window of `display` pixels draws the modal.
float Scale(Vector2 display);

// The pointer as the windows read it this frame.
struct ModalPointer {
    PointerState state;  // origin bottom-left, y up, as the game's pointer
    bool hovers = true;  // a mouse shows where it is between presses; a finger does not
};

// The widgets of one window: it keeps which widget a press began on between frames.
class Widgets {
public:
    // Starts a frame of the window's widgets.
    void Begin(UiBatch& batch, const FontAtlas& font, const ModalPointer& pointer);

    // A button of `color` with `label` centred in `pixels` high text; true when clicked.
    bool Button(int id, Vector2 min, Vector2 size, std::string_view label, float pixels, const Color& color,
                float rounding);
    // A slider over 0..100 whose value follows a press on it while held; `label` (with the value in
    // it) centred on it. Returns the value shown; `released` is set when a drag ends this frame.
    int Slider(int id, Vector2 min, Vector2 size, int value, std::string_view label, float pixels,
               float grabWidth, float rounding, bool& dragging, bool& released);

    UiBatch& batch() { return *batch_; }
    const FontAtlas& font() const { return *font_; }

private:
    bool Inside(Vector2 min, Vector2 size) const;

    UiBatch* batch_ = nullptr;
    const FontAtlas* font_ = nullptr;
    Vector2 position_{0, 0};  // y down
    PointerState state_;
    bool hovers_ = true;
    int active_ = -1;  // the widget the current press began on
};

// Darkens the whole game picture behind the modal by `alpha` (0..255).
void DimBackdrop(UiBatch& batch, unsigned alpha);
// The window's panel of `size` centred on the display (its top-left whole pixels), in its
// rounded look with a faint border; returns its top-left.
Vector2 DrawCentredPanel(UiBatch& batch, Vector2 size, const Color& background, float scale);
// The width a line of text takes in whole pixels, as layouts measure it.
float TextWidth(const FontAtlas& font, float pixels, std::string_view text);
// `text` broken into lines no wider than `width` at spaces and after punctuation (and at "\n");
// a word longer than a line is broken between characters.
std::vector<std::string> WrapText(const FontAtlas& font, float pixels, std::string_view text, float width);

}  // namespace modal
}  // namespace platform::gl
