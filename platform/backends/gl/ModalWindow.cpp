/*
 * Draws and hit-tests modal windows in immediate mode: one call draws a widget and answers its
 * input. Begin must come first in a frame, since it stores the batch, font and pointer that the
 * widget calls use and flips the pointer to y down. Between frames active_ carries the id a press
 * began on, so ids must stay the same from frame to frame and differ within one Widgets object.
 * WrapText stands apart and needs only the font.
 */
#include "platform/backends/gl/ModalWindow.h"

#include <algorithm>
#include <cmath>

#include "platform/backends/gl/FontAtlas.h"
#include "platform/backends/gl/UiBatch.h"

namespace platform::gl::modal {
namespace {

constexpr float kReferenceWidth = 540;
constexpr float kReferenceHeight = 960;
const Color kBorder{0.43f, 0.43f, 0.50f, 0.50f};
const Color kText{1, 1, 1, 1};
const Color kFrame{0.2f, 0.23f, 0.3f, 1};
const Color kFrameHovered{0.25f, 0.28f, 0.36f, 1};
const Color kFrameActive{0.28f, 0.32f, 0.4f, 1};
const Color kGrab{0.25f, 0.55f, 0.95f, 1};
const Color kGrabActive{0.35f, 0.63f, 1, 1};
constexpr float kGrabPadding = 2;

Color Shade(const Color& c, float factor) {
    // The cap matters when lightening: 0.95 * 1.12 would be 1.064. Alpha becomes 1 whatever the
    // colour passed in had.
    return {std::min(1.0f, c.r * factor), std::min(1.0f, c.g * factor), std::min(1.0f, c.b * factor), 1};
}

// Text centred in a box, its top-left on whole pixels.
void CentredText(UiBatch& batch, const FontAtlas& font, Vector2 min, Vector2 size, std::string_view text,
                 float pixels) {
    const Vector2 extent(TextWidth(font, pixels, text), pixels);
    batch.Text(font, pixels, min + (size - extent) * 0.5f, kText, text);
}

}  // namespace

float Scale(Vector2 display) {
    // The tighter axis decides, so the layout fits both ways: 1080 x 1440 gives min(2, 1.5) = 1.5.
    // Shrinking stops at half size.
    return std::max(0.5f, std::min(display.x / kReferenceWidth, display.y / kReferenceHeight));
}

void DimBackdrop(UiBatch& batch, unsigned alpha) {
    batch.Rect({0, 0}, batch.window(), {0, 0, 0, static_cast<float>(std::min(alpha, 255u)) / 255.0f});
}

Vector2 DrawCentredPanel(UiBatch& batch, Vector2 size, const Color& background, float scale) {
    const Vector2 topLeft = glm::floor((batch.window() - size) * 0.5f);
    batch.Rect(topLeft, topLeft + size, background, 18 * scale);
    batch.RectOutline(topLeft, topLeft + size, kBorder, 18 * scale, 1);
    return topLeft;
}

float TextWidth(const FontAtlas& font, float pixels, std::string_view text) {
    // Rounds up but ignores float noise below 0.00001: 40.2 becomes 41, an exact 40 stays 40.
    return std::floor(font.TextWidth(pixels, text) + 0.99999f);
}

std::vector<std::string> WrapText(const FontAtlas& font, float pixels, std::string_view text, float width) {
    std::vector<std::string> lines;
    const auto fits = [&](const std::string& s) { return font.TextWidth(pixels, s) <= width; };
    const auto finish = [&](std::string& line) {
        // Spaces are added along with the piece before them, so a line that ends there still
        // carries them.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines.push_back(line);
        line.clear();
    };
    // Adds `piece` to the line a character at a time, starting new lines as it fills them.
    const auto addBroken = [&](std::string& line, std::string_view piece) {
        for (std::size_t c = 0; c < piece.size();) {
            std::size_t next = c;
            NextCodepoint(piece, next);
            const std::string longer = line + std::string(piece.substr(c, next - c));
            // A character too wide even for an empty line is placed anyway; without the empty
            // check the loop would retry it for ever.
            if (!line.empty() && !fits(longer)) {
                finish(line);
                continue;
            }
            line = longer;
            c = next;
        }
    };
    for (std::size_t at = 0;;) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view paragraph = text.substr(at, end - at);
        std::string line;
        for (std::size_t i = 0; i < paragraph.size();) {
            // A piece runs to the next space, or ends after a punctuation mark (a path or a
            // sentence breaks there too).
            std::size_t j = i;
            while (j < paragraph.size() && paragraph[j] != ' ') {
                ++j;
                if (std::string_view(".,;!?\"").find(paragraph[j - 1]) != std::string_view::npos)
                    break;
            }
            std::size_t k = j;
            while (k < paragraph.size() && paragraph[k] == ' ')
                ++k;
            const std::string_view piece = paragraph.substr(i, j - i);
            if (!fits(line + std::string(piece))) {
                // The piece moves whole to a fresh line; addBroken splits it only if it is too
                // wide there as well.
                if (!line.empty())
                    finish(line);
                addBroken(line, piece);
            } else {
                line += piece;
            }
            if (!line.empty())
                line += paragraph.substr(j, k - j);  // a new line starts without its spaces
            i = k;
        }
        finish(line);
        // Tested after finish, so empty text gives one empty line and a trailing newline adds one.
        if (end >= text.size())
            break;
        at = end + 1;
    }
    return lines;
}

void Widgets::Begin(UiBatch& batch, const FontAtlas& font, const ModalPointer& pointer) {
    batch_ = &batch;
    font_ = &font;
    state_ = pointer.state;
    hovers_ = pointer.hovers;
    position_ = Vector2(pointer.state.position.x, batch.window().y - pointer.state.position.y);
    if (!state_.held && !state_.released)
        active_ = -1;  // a press that ended while the window was not drawn
}

bool Widgets::Inside(Vector2 min, Vector2 size) const {
    return position_.x >= min.x && position_.x < min.x + size.x && position_.y >= min.y &&
           position_.y < min.y + size.y;
}

bool Widgets::Button(int id, Vector2 min, Vector2 size, std::string_view label, float pixels,
                     const Color& color, float rounding) {
    const bool inside = Inside(min, size);
    if (state_.pressed && inside)
        active_ = id;
    // Worked out before active_ is cleared below. When press and release share a frame, the claim
    // just above has already been made, so the click counts.
    const bool clicked = state_.released && active_ == id && inside;
    Color face = color;
    // A press that belongs to another widget leaves this button in its plain colour, even with the
    // pointer on it.
    if (active_ == id && inside && state_.held)
        face = Shade(color, 0.8f);
    else if (inside && (hovers_ || state_.held) && (active_ == -1 || active_ == id))
        face = Shade(color, 1.12f);
    // Cleared wherever the pointer is, so letting go outside the button cancels the click.
    if (state_.released && active_ == id)
        active_ = -1;
    batch_->Rect(min, min + size, face, rounding);
    CentredText(*batch_, *font_, min, size, label, pixels);
    return clicked;
}

int Widgets::Slider(int id, Vector2 min, Vector2 size, int value, std::string_view label, float pixels,
                    float grabWidth, float rounding, bool& dragging, bool& released) {
    released = false;
    const bool inside = Inside(min, size);
    if (state_.pressed && inside)
        active_ = id;
    const float usable = size.x - kGrabPadding * 2 - grabWidth;
    // Inside is not asked again: a drag that leaves the slider keeps control, and the clamp holds
    // it at an end. The test of usable avoids dividing by zero when the grab fills the track.
    if (active_ == id && usable > 0) {
        // The grab centred under the pointer, as far as the track goes.
        const float t =
            std::clamp((position_.x - min.x - kGrabPadding - grabWidth * 0.5f) / usable, 0.0f, 1.0f);
        // With a 300 wide slider and a 26 wide grab, usable is 270; a pointer 150 from the left
        // edge gives (150 - 2 - 13) / 270 = 0.5, so 50.
        value = static_cast<int>(std::lround(t * 100));
    }
    // Taken before active_ is reset, so the frame of the release still reports dragging and the
    // caller keeps the final value.
    dragging = active_ == id && (state_.held || state_.released);
    const Color frame = active_ == id                          ? kFrameActive
                        : (inside && (hovers_ || state_.held)) ? kFrameHovered
                                                               : kFrame;
    if (state_.released && active_ == id) {
        released = true;
        active_ = -1;
    }
    batch_->Rect(min, min + size, frame, rounding);
    const float grabX =
        min.x + kGrabPadding + usable * static_cast<float>(std::clamp(value, 0, 100)) / 100.0f;
    batch_->Rect({grabX, min.y + kGrabPadding}, {grabX + grabWidth, min.y + size.y - kGrabPadding},
                 dragging ? kGrabActive : kGrab);
    CentredText(*batch_, *font_, min, size, label, pixels);
    return value;
}

}  // namespace platform::gl::modal
