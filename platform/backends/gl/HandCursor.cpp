#include "platform/backends/gl/HandCursor.h"

#include <algorithm>

#include "platform/backends/gl/UiBatch.h"

namespace platform::gl {
namespace {

const Color kSkin{1, 236 / 255.0f, 214 / 255.0f, 1};
const Color kEdge{40 / 255.0f, 30 / 255.0f, 28 / 255.0f, 1};
const Color kCuff{70 / 255.0f, 120 / 255.0f, 230 / 255.0f, 1};

}  // namespace

void DrawHandCursor(UiBatch& batch, const PointerState& pointer) {
    const Vector2 screen = batch.window();
    const float s = std::clamp(screen.x / 540.0f, 0.75f, 2.5f);
    // The pointer's point is the tip of the index finger (open) or the middle of the fist
    // (closed), so what is picked is what the hand touches.
    const Vector2 p(pointer.position.x, screen.y - pointer.position.y);
    const float edge = 2.0f * s;
    const bool closed = pointer.held;
    const float w = 9.0f * s;
    const Vector2 palm(p.x + 4 * s, p.y + (closed ? 10 : 30) * s);
    struct Bar {
        Vector2 a, b;
    };
    Bar fingers[5];
    if (closed) {
        for (int i = 0; i < 4; ++i) {
            const float x = palm.x - 12 * s + static_cast<float>(i) * 8 * s;
            fingers[i] = {Vector2(x, palm.y - 8 * s), Vector2(x, palm.y - 2 * s)};
        }
        fingers[4] = {Vector2(palm.x - 16 * s, palm.y + 4 * s), Vector2(palm.x - 8 * s, palm.y - 2 * s)};
    } else {
        fingers[0] = {Vector2(p.x, p.y + 4 * s), Vector2(palm.x - 5 * s, palm.y)};  // the index finger
        for (int i = 1; i < 4; ++i) {
            const float x = palm.x - 4 * s + static_cast<float>(i) * 7 * s;
            fingers[i] = {Vector2(x, palm.y - (20 - 3 * static_cast<float>(i)) * s), Vector2(x, palm.y)};
        }
        fingers[4] = {Vector2(palm.x - 19 * s, palm.y + 4 * s), Vector2(palm.x - 9 * s, palm.y + 12 * s)};
    }
    const Vector2 palmMin(palm.x - 14 * s, palm.y - 4 * s);
    const Vector2 palmMax(palm.x + 18 * s, palm.y + 20 * s);
    // Edges first, then the fills over them, so the outline runs round the whole hand.
    batch.Rect(palmMin - Vector2(edge, edge), palmMax + Vector2(edge, edge), kEdge, 9 * s);
    for (const Bar& f : fingers)
        batch.Capsule(f.a, f.b, w + edge * 2, kEdge);
    batch.Rect(palmMin, palmMax, kSkin, 8 * s);
    for (const Bar& f : fingers)
        batch.Capsule(f.a, f.b, w, kSkin);
    batch.Rect(Vector2(palmMin.x + 2 * s, palmMax.y - 2 * s), Vector2(palmMax.x - 2 * s, palmMax.y + 6 * s),
               kCuff, 3 * s);
}

}  // namespace platform::gl
