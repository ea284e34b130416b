#pragma once
// The page's pointer: touches and the mouse on the canvas, into the platform's PointerFeed in the
// game's screen pixels (the canvas's CSS pixels, origin bottom-left, y up). Every event goes to the
// interface's feed (the windows over the game read it); the game's feed gets them all but the
// presses made while a window has the pointer, so a release still ends a carry begun before the
// pause menu opened. Touches on the canvas are kept from scrolling, zooming or making up mouse
// events; the first touch or click also calls `onFirstGesture` once (browsers let sound start
// only then).

#include <functional>
#include <memory>
#include <string>

#include "platform/input/PointerFeed.h"

namespace platform::web {

class WebPointer {
public:
    WebPointer(const std::string& canvasSelector, std::shared_ptr<PointerFeed> game, PointerFeed& interface);
    ~WebPointer();
    WebPointer(const WebPointer&) = delete;
    WebPointer& operator=(const WebPointer&) = delete;

    void OnFirstGesture(std::function<void()> callback) { onFirstGesture_ = std::move(callback); }
    // Game pixels per CSS pixel, across and up (1 unless the game's screen is not the canvas's size).
    void SetScale(float x, float y) {
        scaleX_ = x;
        scaleY_ = y;
    }
    // A point in CSS pixels from the canvas's top-left, in the game's pixels from its bottom-left.
    Vector2 FromCanvas(double x, double y) const;

    // While a window over the game has the pointer, presses reach only the interface's feed, and
    // the game's keeps the position the game last saw (PointerFeed::Withhold).
    void Withhold(bool withheld);

    // Called from the browser's event callbacks: `call` on each feed the event reaches.
    template <typename Call>
    void Deliver(bool press, Call call) {
        call(interface_);
        if (!press || !withheld_)
            call(*game_);
    }
    void Gesture();

private:
    std::string selector_;
    std::shared_ptr<PointerFeed> game_;
    PointerFeed& interface_;
    bool withheld_ = false;
    std::function<void()> onFirstGesture_;
    float scaleX_ = 1;
    float scaleY_ = 1;
};

}  // namespace platform::web
