/*
 * Lays out and draws a modal box with a title, a wrapped message and two buttons, and turns a
 * press on a button into a Choice for the caller. Show sets the text and opens the box; Draw then
 * runs each frame, measuring all the rows first and placing them from the top down after. Within
 * Draw, Retry closes the panel while Quit leaves it open.
 */
#include "platform/backends/gl/ErrorPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/backends/gl/UiBatch.h"

namespace platform::gl {
namespace {

const Color kPanel{0.16f, 0.10f, 0.11f, 0.97f};
const Color kRetry{0.25f, 0.55f, 0.95f, 1};
const Color kQuit{0.80f, 0.30f, 0.28f, 1};
const Color kText{1, 1, 1, 1};

enum Widget { kRetryButton, kQuitButton };

}  // namespace

ErrorPanel::Choice ErrorPanel::Draw(UiBatch& batch, const FontAtlas& font,
                                    const modal::ModalPointer& pointer) {
    // A closed panel draws nothing and ignores the pointer.
    if (!open_)
        return Choice::None;
    const Vector2 display = batch.window();
    const float scale = modal::Scale(display);
    modal::DimBackdrop(batch, 160);
    const Vector2 padding(28 * scale, 24 * scale);
    const float spacing = 16 * scale;
    // At scale 1 a window 800 wide gives 460, one 400 wide gives 376.
    const float panelWidth = std::min(display.x - 24 * scale, 460 * scale);
    const float width = panelWidth - padding.x * 2;
    const float titlePixels = 36 * scale;
    const float pixels = 20 * scale;
    const float buttonHeight = 56 * scale;
    const std::vector<std::string> lines = modal::WrapText(font, pixels, message_, width);

    // The panel fits its rows: the title, the message, two buttons.
    const float textHeight = pixels * static_cast<float>(lines.size());
    // Three gaps: below the title, below the message and between the buttons. At scale 1 a message
    // of two lines gives 48 + 36 + 40 + 112 + 48 = 284.
    const float height =
        std::floor(padding.y * 2 + titlePixels + textHeight + buttonHeight * 2 + spacing * 3);
    const Vector2 origin = modal::DrawCentredPanel(batch, {panelWidth, height}, kPanel, scale);
    widgets_.Begin(batch, font, pointer);

    const float x = std::floor(origin.x + padding.x);
    float y = origin.y + padding.y;
    batch.Text(font, titlePixels, {x, y}, kText, "The game cannot go on");
    y = std::floor(y + titlePixels + spacing);
    for (const std::string& line : lines) {
        batch.Text(font, pixels, {x, y}, kText, line);
        y += pixels;
    }
    y = std::floor(y + spacing);

    Choice choice = Choice::None;
    const Vector2 button(width, buttonHeight);
    if (widgets_.Button(kRetryButton, {x, y}, button, "Retry", pixels, kRetry, 12 * scale))
        choice = Choice::Retry;
    y = std::floor(y + buttonHeight + spacing);
    if (widgets_.Button(kQuitButton, {x, y}, button, "Quit", pixels, kQuit, 12 * scale))
        choice = Choice::Quit;
    if (choice == Choice::Retry)
        open_ = false;
    return choice;
}

}  // namespace platform::gl
