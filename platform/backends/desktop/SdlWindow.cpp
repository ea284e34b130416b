/*
 * Opens the SDL window, gives it an OpenGL context and undoes both on destruction. The constructor
 * works in a fixed order: hints, video subsystem, context attributes, window, context, swap
 * interval, since SDL reads the earlier settings when it performs the later steps. A constructor
 * that throws gets no destructor call, so each failing step releases by hand what was made before
 * it. The remaining methods are thin calls on the finished window.
 */
#include "platform/backends/desktop/SdlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "platform/backends/desktop/DesktopError.h"
#include "platform/log/Log.h"

namespace platform::desktop {
namespace {

// Has to run before any other SDL call that could replace the error text.
[[noreturn]] void Fail(const std::string& what) {
    const std::string reason = SDL_GetError();
    throw DesktopError(what + ": " + (reason.empty() ? "no reason given" : reason));
}

}  // namespace

SdlWindow::SdlWindow(const DesktopConfig& config) {
    // The window's class (X11) and app id (Wayland) are the desktop entry's name, which the entry
    // repeats as StartupWMClass: that is how a desktop shell ties the window to its launcher and
    // icon. SDL reads them as hints, older versions from the environment.
    for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) {
        // The hint is set outright, while the last argument 0 of setenv keeps a value the user has
        // already put in the environment.
        SDL_SetHint(name, config.windowClass.c_str());
        ::setenv(name, config.windowClass.c_str(), 0);
    }
    // Touches arrive as touches; the pointer code maps them itself and ignores SDL's copies.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        Fail("cannot start SDL video");

    // SDL takes these attributes into account when it creates the window and the context, so
    // setting them afterwards would have no effect on either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene draws into its own framebuffer with a depth buffer; the window only receives it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    // High-density drawing is requested here, which is why DrawableSize() can exceed Size() and
    // the two must not be mixed.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.mode == WindowMode::Fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, flags);
    if (window_ == nullptr) {
        // Copied before the subsystem stops, because the shutdown may clear or replace SDL's
        // message.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw DesktopError("cannot open a " + std::to_string(config.width) + "x" +
                           std::to_string(config.height) + " window: " + reason);
    }
    SDL_SetWindowMinimumSize(window_, 90, 160);
    context_ = SDL_GL_CreateContext(window_);
    // epoxy_gl_version gives ten times the major version plus the minor, so 3.3 reads as 33. It
    // needs a current context, which SDL_GL_CreateContext has just provided; the null test comes
    // first so that it is not asked without one.
    if (context_ == nullptr || epoxy_gl_version() < 33) {
        const std::string reason = context_ == nullptr ? SDL_GetError() : "the driver offers an older OpenGL";
        if (context_ != nullptr)
            SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw DesktopError("cannot get an OpenGL 3.3 core context: " + reason);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // SDL_GL_SetSwapInterval returns 0 on success, so vsync_ becomes true only when vsync was both
    // asked for and accepted.
    vsync_ = config.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!config.vsync)
        SDL_GL_SetSwapInterval(0);
    Log::MessageWith([&] {
        return "desktop: " + std::string(VideoDriver()) + " window, OpenGL " +
               reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
               (vsync_ ? ", vsync" : ", frames paced by sleeping");
    });
}

SdlWindow::~SdlWindow() {
    // Reverse order of creation: the context goes before its window, and the video subsystem last.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

PixelSize SdlWindow::Size() const {
    PixelSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

PixelSize SdlWindow::DrawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

void SdlWindow::ToggleFullscreen() {
    SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::IsFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test
    // recognises the desktop mode used here as well.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

const char* SdlWindow::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "unknown";
}

}  // namespace platform::desktop
