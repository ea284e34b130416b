/*
 * Opens a WebGL 2 context on the canvas the selector names and keeps the canvas's size in both CSS
 * and device pixels. The constructor makes the context current and calls Refresh, so both sizes
 * are valid once it returns. Later calls to Refresh pick up changes in layout or pixel ratio.
 */
#include "platform/backends/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/backends/web/WebError.h"

namespace platform::web {

WebCanvas::WebCanvas(std::string selector) : selector_(std::move(selector)) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = true;
    attributes.antialias = false;  // the scene is drawn into a multisampled target of its own
    attributes.preserveDrawingBuffer = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(selector_.c_str(), &attributes);
    // Valid handles are positive; zero or below is a failure.
    if (context_ <= 0)
        throw WebError("this browser gives no WebGL 2 context for " + selector_);
    emscripten_webgl_make_context_current(context_);
    Refresh();
}

WebCanvas::~WebCanvas() {
    if (context_ > 0)
        emscripten_webgl_destroy_context(context_);
}

void WebCanvas::Refresh() {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
    // A ratio below 1 counts as 1. A 390 by 844 canvas at ratio 3 gets a 1170 by 2532 buffer.
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    size_ = {std::max(1, static_cast<int>(std::lround(cssWidth))),
             std::max(1, static_cast<int>(std::lround(cssHeight)))};
    const PixelSize drawable{std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                             std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
    // Setting a canvas's size clears its buffer even when the size is the same, so it is done only
    // on a change.
    if (drawable != drawable_) {
        emscripten_set_canvas_element_size(selector_.c_str(), drawable.width, drawable.height);
        drawable_ = drawable;
    }
}

}  // namespace platform::web
