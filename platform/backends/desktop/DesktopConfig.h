#pragma once
// How the desktop window opens. The application fills it from its command line:
//     --windowed (the default), --fullscreen, --size WxH (540x960 when not given).

#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Math.h"

namespace platform::desktop {

enum class WindowMode { Windowed, Fullscreen };

struct DesktopConfig {
    // The game is made for a phone held upright; the window starts at half its 1080 x 1920.
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    WindowMode mode = WindowMode::Windowed;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::string title = "Skyhand";
    // The window's class and app id: the desktop entry's file name without ".desktop"
    // (packaging/net.skyhand.Skyhand.desktop, whose StartupWMClass says the same).
    std::string windowClass = "net.skyhand.Skyhand";
    // Wait for the display's refresh when swapping; when the driver refuses, frames are paced by
    // sleeping instead.
    bool vsync = true;
    // Never run faster than 60 frames a wall-clock second (the simulation steps 1/60 s of game
    // time per frame). Off for tests and screenshot runs that should go as fast as they can.
    bool paceToWallClock = true;
    // A window that is never shown (tests, screenshots under a virtual display).
    bool hidden = false;
    // Multisampling of the scene's framebuffer (0 or 1: none).
    int samples = 4;
    // F12 saves the frame as a PNG into this folder (made when missing); empty: F12 does nothing.
    std::string screenshotFolder;
    // The mouse shows as the game's hand instead of the system's arrow.
    bool handCursor = true;
    // The interface's TrueType font (see gl::InterfaceFontFile); the built-in font, with a
    // warning, when it cannot be read.
    std::string interfaceFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // What the view shows where nothing is drawn.
    Color clearColor{0.62f, 0.80f, 0.93f, 1};
};

// Parses "WxH" ("540x960", "1080X1920"); none when it is not two positive whole numbers below
// 16384 joined by an x.
std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text);

}  // namespace platform::desktop
