/*
 * Registers browser callbacks for touch and mouse and turns each event into calls on two pointer
 * feeds. A callback gets the WebPointer back through its user pointer, converts the position with
 * FromCanvas and passes a small function to Deliver, which runs it on the interface's feed and,
 * unless a press is being withheld, on the game's. Releases then go on to Gesture.
 */
#include "platform/backends/web/WebPointer.h"

#include <emscripten/html5.h>

namespace platform::web {
namespace {

// One event can list several fingers; the identifier tells the feeds which finger a change belongs
// to.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
    auto& pointer = *static_cast<WebPointer*>(user);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that did not change in this event; handling them would
        // repeat a press or release another finger.
        if (!touch.isChanged)
            continue;
        const Vector2 at =
            pointer.FromCanvas(static_cast<double>(touch.targetX), static_cast<double>(touch.targetY));
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                pointer.Deliver(true, [&](PointerFeed& feed) { feed.FingerDown(touch.identifier, at); });
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                pointer.Deliver(false, [&](PointerFeed& feed) { feed.FingerMove(touch.identifier, at); });
                break;
            default:  // end and cancel: the finger is gone
                pointer.Deliver(false, [&](PointerFeed& feed) { feed.FingerUp(touch.identifier, at); });
                break;
        }
    }
    // Comes after the feeds have seen the release. A cancelled touch does not count as a gesture.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND)
        pointer.Gesture();
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    auto& pointer = *static_cast<WebPointer*>(user);
    // Pixel centres, as the desktop's window gives them.
    const Vector2 at = pointer.FromCanvas(static_cast<double>(event->targetX) + 0.5,
                                          static_cast<double>(event->targetY) + 0.5);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            // Only the main button presses; the others are swallowed without reaching a feed.
            if (event->button == 0)
                pointer.Deliver(true, [&](PointerFeed& feed) { feed.MouseDown(at); });
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (event->button == 0) {
                pointer.Deliver(false, [&](PointerFeed& feed) { feed.MouseUp(at); });
                pointer.Gesture();
            }
            break;
        default:
            pointer.Deliver(false, [&](PointerFeed& feed) { feed.MouseMove(at); });
            break;
    }
    return EM_TRUE;
}

}  // namespace

// The browser keeps the raw this pointer, so the object must stay at one address until its
// destructor runs. The interface's feed is only referenced and must outlive it.
WebPointer::WebPointer(const std::string& canvasSelector, std::shared_ptr<PointerFeed> game,
                       PointerFeed& interface)
    : selector_(canvasSelector), game_(std::move(game)), interface_(interface) {
    const char* canvas = selector_.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
    // A drag let go outside the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
}

// A null callback removes the handler. Without this a later event would reach a destroyed object.
WebPointer::~WebPointer() {
    const char* canvas = selector_.c_str();
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

// The y scale is applied before the flip because the screen height is already in game pixels: at
// height 960 and scale 1, a y of 100 becomes 860.
Vector2 WebPointer::FromCanvas(double x, double y) const {
    return {static_cast<float>(x * scaleX_), static_cast<float>(game_->ScreenHeight() - y * scaleY_)};
}

// The flag here stops new presses in Deliver; the game's feed is told as well.
void WebPointer::Withhold(bool withheld) {
    withheld_ = withheld;
    game_->Withhold(withheld);
}

void WebPointer::Gesture() {
    if (onFirstGesture_) {
        // Moved out and cleared before the call, so it runs once even if the callback leads back
        // here.
        auto callback = std::move(onFirstGesture_);
        onFirstGesture_ = nullptr;
        callback();
    }
}

}  // namespace platform::web
