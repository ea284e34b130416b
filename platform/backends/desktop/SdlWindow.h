#pragma once
// The SDL window with its OpenGL 3.3 core context. One at a time per process (SDL's video
// subsystem is started with it and stopped when it closes).

#include "platform/backends/desktop/DesktopConfig.h"
#include "platform/backends/gl/PixelSize.h"

struct SDL_Window;

namespace platform::desktop {

using gl::PixelSize;

class SdlWindow {
public:
    // Opens the window and makes its context current. Throws DesktopError naming what failed
    // (no video driver, no OpenGL 3.3 core context) with SDL's reason.
    explicit SdlWindow(const DesktopConfig& config);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }

    // In window coordinates: what the pointer's pixels and the game's screen are measured in.
    PixelSize Size() const;
    // In framebuffer pixels (larger than Size() on high-density displays).
    PixelSize DrawableSize() const;

    // True when the driver accepted waiting for the display's refresh.
    bool HasVsync() const { return vsync_; }
    void Swap();

    // Full screen (at the desktop's resolution) when windowed, windowed again when full screen.
    void ToggleFullscreen();
    bool IsFullscreen() const;

    // The SDL video driver in use ("x11", "wayland", "offscreen").
    const char* VideoDriver() const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
};

}  // namespace platform::desktop
