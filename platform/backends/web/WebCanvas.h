#pragma once
// The page's canvas as the game's screen: its size in CSS pixels is the game's screen (as a
// window's size is on the desktop), and its drawing buffer follows it at the device's pixel ratio,
// so a phone's display is drawn at full resolution. Resizes and rotations are taken at the start
// of the next frame. Owns the WebGL 2 context, made current when opened.

#include <string>

#include "platform/backends/gl/PixelSize.h"

namespace platform::web {

using gl::PixelSize;

class WebCanvas {
public:
    // Throws WebError when the canvas is missing or WebGL 2 cannot be had.
    explicit WebCanvas(std::string selector);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    const std::string& selector() const { return selector_; }
    // Reads the canvas's size again and resizes its drawing buffer when it changed.
    void Refresh();
    // CSS pixels: the game's screen.
    PixelSize Size() const { return size_; }
    // Device pixels: what is drawn.
    PixelSize DrawableSize() const { return drawable_; }

private:
    std::string selector_;
    PixelSize size_{540, 960};
    PixelSize drawable_{0, 0};  // none until the first Refresh sizes the buffer
    int context_ = 0;
};

}  // namespace platform::web
