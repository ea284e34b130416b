#include "platform/backends/desktop/HandCursor.h"

#include <imgui.h>

#include <algorithm>

namespace platform::desktop {
namespace {

const ImU32 kSkin = IM_COL32(255, 236, 214, 255);
const ImU32 kEdge = IM_COL32(40, 30, 28, 255);
const ImU32 kCuff = IM_COL32(70, 120, 230, 255);

// A rounded bar from a to b, `width` across, drawn with its edge first.
void Finger(ImDrawList& list, ImVec2 a, ImVec2 b, float width, float edge) {
    list.AddLine(a, b, kEdge, width + edge * 2);
    list.AddCircleFilled(a, width * 0.5f + edge, kEdge, 12);
    list.AddCircleFilled(b, width * 0.5f + edge, kEdge, 12);
}

void FingerFill(ImDrawList& list, ImVec2 a, ImVec2 b, float width) {
    list.AddLine(a, b, kSkin, width);
    list.AddCircleFilled(a, width * 0.5f, kSkin, 12);
    list.AddCircleFilled(b, width * 0.5f, kSkin, 12);
}

}  // namespace

void DrawHandCursor(ImDrawList& list, const PointerState& pointer, Vector2 screen) {
    const float s = std::clamp(screen.x / 540.0f, 0.75f, 2.5f);
    // The pointer's point is the tip of the index finger (open) or the middle of the fist
    // (closed), so what is picked is what the hand touches.
    const ImVec2 p(pointer.position.x, screen.y - pointer.position.y);
    const float edge = 2.0f * s;
    const bool closed = pointer.held;
    const float w = 9.0f * s;
    const ImVec2 palm(p.x + 4 * s, p.y + (closed ? 10 : 30) * s);
    struct Bar {
        ImVec2 a, b;
    };
    Bar fingers[5];
    if (closed) {
        for (int i = 0; i < 4; ++i) {
            const float x = palm.x - 12 * s + static_cast<float>(i) * 8 * s;
            fingers[i] = {ImVec2(x, palm.y - 8 * s), ImVec2(x, palm.y - 2 * s)};
        }
        fingers[4] = {ImVec2(palm.x - 16 * s, palm.y + 4 * s), ImVec2(palm.x - 8 * s, palm.y - 2 * s)};
    } else {
        fingers[0] = {ImVec2(p.x, p.y + 4 * s), ImVec2(palm.x - 5 * s, palm.y)};  // the index finger
        for (int i = 1; i < 4; ++i) {
            const float x = palm.x - 4 * s + static_cast<float>(i) * 7 * s;
            fingers[i] = {ImVec2(x, palm.y - (20 - 3 * static_cast<float>(i)) * s), ImVec2(x, palm.y)};
        }
        fingers[4] = {ImVec2(palm.x - 19 * s, palm.y + 4 * s), ImVec2(palm.x - 9 * s, palm.y + 12 * s)};
    }
    const ImVec2 palmMin(palm.x - 14 * s, palm.y - 4 * s);
    const ImVec2 palmMax(palm.x + 18 * s, palm.y + 20 * s);
    // Edges first, then the fills over them, so the outline runs round the whole hand.
    list.AddRectFilled(ImVec2(palmMin.x - edge, palmMin.y - edge), ImVec2(palmMax.x + edge, palmMax.y + edge),
                       kEdge, 9 * s);
    for (const Bar& f : fingers)
        Finger(list, f.a, f.b, w, edge);
    list.AddRectFilled(palmMin, palmMax, kSkin, 8 * s);
    for (const Bar& f : fingers)
        FingerFill(list, f.a, f.b, w);
    list.AddRectFilled(ImVec2(palmMin.x + 2 * s, palmMax.y - 2 * s),
                       ImVec2(palmMax.x - 2 * s, palmMax.y + 6 * s), kCuff, 3 * s);
}

}  // namespace platform::desktop
