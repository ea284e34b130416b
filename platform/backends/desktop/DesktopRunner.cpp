/*
 * Runs the desktop window: SDL events go in through PumpEvents, and Render draws the world, the
 * interface and the debug overlay into an offscreen frame that is then copied to the window. Open
 * must come before Attach, which gives the world its pointer provider and a hook feeding its
 * buttons at the start of each frame. Two pointer feeds share the events, one for the game and one
 * for the windows over it, and MarkModalWindows holds back the game's while such a window is up.
 * Screenshots read the offscreen frame, not the window.
 */
#include "platform/backends/desktop/DesktopRunner.h"

#include "platform/backends/desktop/DriverLeaks.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include "platform/backends/gl/Gl.h"

#include <optional>
#include <stdexcept>

#include "platform/audio/Audio.h"
#include "platform/backends/desktop/DesktopError.h"
#include "platform/backends/desktop/FramePacer.h"
#include "platform/backends/desktop/ImGuiLayer.h"
#include "platform/backends/desktop/SdlPointer.h"
#include "platform/backends/gl/EffectRenderer.h"
#include "platform/backends/gl/GameInterface.h"
#include "platform/backends/gl/GlError.h"
#include "platform/backends/gl/GlProgram.h"
#include "platform/backends/gl/ParticleRenderer.h"
#include "platform/backends/gl/ProceduralMotion.h"
#include "platform/backends/gl/RenderView.h"
#include "platform/backends/gl/SceneRenderer.h"
#include "platform/backends/gl/WindowScreen.h"
#include "platform/core/World.h"
#include "platform/input/CarryRelease.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/EffectLayer.h"
#include "platform/ui/ButtonPresses.h"
#include "platform/ui/ModalWindows.h"
#include "platform/ui/UiLayout.h"

namespace platform::desktop {
namespace {

using gl::ApplyScreen;

}  // namespace

// Everything that lives as long as the window. Members are built in the order declared and
// destroyed in reverse, so moving a GL object above window would leave it without a context.
struct DesktopRunner::Impl {
    explicit Impl(const DesktopConfig& c)
        : config(c),
          window(c),
          imgui(window.handle(), window.glContext()),
          ui(gl::GameInterface::OpenFont(c.interfaceFont)) {
        feed->SetWindowSize(window.Size());
        interfaceFeed.SetWindowSize(window.Size());
    }

    DesktopConfig config;
    SdlWindow window;  // first made, last gone: every GL object below needs its context
    ImGuiLayer imgui;
    gl::SceneRenderer scene;
    gl::ParticleRenderer particles;
    gl::EffectRenderer effects;
    gl::GameInterface ui;  // the interface with the pause menu and the error panel
    DebugOverlay overlay;
    std::function<void()> panels;
    gl::ProceduralMotion motion;
    gl::GlFramebuffer sceneTarget;  // multisampled, with depth
    gl::GlFramebuffer frame;        // the finished frame, what screenshots read
    FramePacer pacer;
    // Shared, because the provider and the frame hook given to a world hold it too and may outlive
    // this Impl.
    std::shared_ptr<SdlPointerFeed> feed = std::make_shared<SdlPointerFeed>();  // the game's
    SdlPointerFeed interfaceFeed;  // every press, for the windows over the game
    World* world = nullptr;        // the attached one
    World::HookId worldHook = 0;   // its frame hook
    std::function<void()> quitChoice;
    bool quit = false;
    bool saveFrame = false;               // F12 was pressed: save the next frame drawn
    std::optional<Vector2> firstPointer;  // where the pointer rested when the first frame was drawn
    bool pointerUsed = false;
    int saved = 0;
    bool rendered = false;
};

DesktopRunner::DesktopRunner() = default;
DesktopRunner::~DesktopRunner() {
    Close();
}

void DesktopRunner::Open(const DesktopConfig& config) {
    KeepDriversLoadedForLeakReports();
    // The old window goes before the new one is made; assigning to impl_ alone would build the
    // second while the first still stood.
    Close();
    try {
        impl_ = std::make_unique<Impl>(config);
    } catch (const gl::GlError& e) {
        // A shader the driver refuses is a GL that cannot be had, like a missing context.
        throw DesktopError(e.what());
    }
    if (config.handCursor)
        SDL_ShowCursor(SDL_DISABLE);  // the game draws its hand instead
}

void DesktopRunner::Close() {
    impl_.reset();
}

void DesktopRunner::Attach(World& world) {
    if (!impl_)
        throw DesktopError("the desktop window is not open");
    // The input service first: its frame hook reads the provider before ours feeds the buttons.
    impl_->world = &world;
    PointerInput& input = world.Service<PointerInput>();
    input.SetProvider(std::make_unique<SdlPointerProvider>(impl_->feed));
    ApplyScreen(world, impl_->feed->WindowSize());
    // Captures the feed and not the runner, so a frame begun after Close still finds it alive.
    // Setting the screen each frame is how the world learns of a resize.
    impl_->worldHook = world.AddHook(FramePhase::BeginFrame, [&world, feed = impl_->feed] {
        ApplyScreen(world, feed->WindowSize());
        world.Service<UiPointer>().Feed(world.Service<PointerInput>().state());
    });
}

// A world other than the attached one is ignored. The hook goes, but the pointer provider stays
// with the world's input service.
void DesktopRunner::Detach(World& world) {
    if (!impl_ || impl_->world != &world)
        return;
    world.RemoveHook(impl_->worldHook);
    impl_->world = nullptr;
}

// Without an open window the function is dropped, and Close forgets one that was set, so it has to
// be given after each Open.
void DesktopRunner::SetQuitChoice(std::function<void()> quit) {
    if (impl_)
        impl_->quitChoice = std::move(quit);
}

void DesktopRunner::SetHandCursor(bool hand) {
    if (!impl_)
        return;
    impl_->config.handCursor = hand;
    SDL_ShowCursor(hand ? SDL_DISABLE : SDL_ENABLE);
}

// Serves the Q key and a quit taken from the interface; SDL_QUIT sets quit directly and passes by
// quitChoice. Without a choice, PumpEvents then returns false. impl_ must be set, which both
// callers have checked.
void DesktopRunner::ChooseQuit() {
    Impl& d = *impl_;
    if (!d.quitChoice) {
        d.quit = true;
        return;
    }
    // Closed first, so the application's function does not run with either window still open.
    d.ui.pauseMenu().Close();
    d.ui.errorPanel().Close();
    d.quitChoice();
}

// Nothing here clears quit, so once it is set later calls return false as well, until Open makes a
// new Impl.
bool DesktopRunner::PumpEvents() {
    if (!impl_)
        return false;
    Impl& d = *impl_;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        d.imgui.ProcessEvent(event);
        if (event.type == SDL_QUIT) {
            d.quit = true;
        } else if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                                     event.window.event == SDL_WINDOWEVENT_RESIZED)) {
            d.feed->SetWindowSize(d.window.Size());
            d.interfaceFeed.SetWindowSize(d.window.Size());
        } else if (event.type == SDL_KEYDOWN) {
            // A held key repeats; without this, holding F1 or Escape would flip the overlay or the
            // menu over and over.
            if (event.key.repeat != 0)
                continue;
            if (d.ui.errorPanel().IsOpen()) {
                // The panel's buttons from the keyboard too: Enter or R retries, Q quits.
                const SDL_Keycode key = event.key.keysym.sym;
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_r)
                    d.ui.ChooseRetry();
                else if (key == SDLK_q)
                    ChooseQuit();
                // Other keys are swallowed while the panel is up, so Escape cannot open the pause
                // menu behind it.
                continue;
            }
            switch (event.key.keysym.sym) {
                case SDLK_F1:
                    d.overlay.Toggle();
                    break;
                case SDLK_ESCAPE:
                    d.ui.pauseMenu().Toggle();
                    MarkModalWindows();  // before a release pumped with it reaches the game
                    break;
                case SDLK_F11:
                    d.window.ToggleFullscreen();
                    break;
                case SDLK_F12:
                    d.saveFrame = !d.config.screenshotFolder.empty();
                    break;
                case SDLK_m:
                    if (d.world != nullptr)
                        d.world->Service<Audio>().ToggleMuted();
                    break;
                default:
                    break;
            }
        } else if (d.interfaceFeed.Handle(event)) {
            // While a window is up presses go to it alone; releases still reach the game, so a
            // hero held when the menu opened is not left hanging on a press that never ends.
            const bool press = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN;
            if (!press || !d.ui.Paused())
                d.feed->Handle(event);
        }
    }
    MarkModalWindows();
    return !d.quit;
}

// Runs after the events, after Escape and after drawing, since each can open or close a window.
// Tells the feed whether to hold the game's pointer back, then marks the windows in the world.
// Needs an open window; without a world there is no release point to pass on.
void DesktopRunner::MarkModalWindows() {
    // What the hand carries goes down as the window comes up, not when it goes.
    std::optional<Vector2> releaseAt;
    if (impl_->world != nullptr)
        releaseAt = impl_->world->Service<CarryRelease>().at;
    impl_->feed->Withhold(Paused(), releaseAt);
    if (impl_->world == nullptr)
        return;
    impl_->ui.MarkModalWindows(*impl_->world);
}

bool DesktopRunner::Paused() const {
    return impl_ && impl_->ui.Paused();
}

// The reference points into Impl, so Close or another Open ends it; the same goes for pauseMenu,
// overlay and lighting.
gl::ErrorPanel& DesktopRunner::errorPanel() {
    if (!impl_)
        throw DesktopError("the desktop window is not open");
    return impl_->ui.errorPanel();
}

bool DesktopRunner::TakeRetry() {
    return impl_ && impl_->ui.TakeRetry();
}

gl::PauseMenu& DesktopRunner::pauseMenu() {
    if (!impl_)
        throw DesktopError("the desktop window is not open");
    return impl_->ui.pauseMenu();
}

// Draws one frame in three stages: the scene into the multisampled target, the interface over its
// resolved copy, and that copy into the window. Without a main camera the scene is left at the
// clear colour, yet the interface still shows.
void DesktopRunner::Render(World& world) {
    if (!impl_)
        throw DesktopError("the desktop window is not open");
    Impl& d = *impl_;
    const PixelSize windowSize = d.window.Size();
    const PixelSize drawable = d.window.DrawableSize();
    if (drawable.width <= 0 || drawable.height <= 0)
        return;  // minimised
    // Drawable pixels per window unit: a 540 wide window with a 1080 wide drawable gives 2. The
    // max keeps a zero width from dividing.
    const float pixelScale =
        static_cast<float>(drawable.width) / static_cast<float>(std::max(1, windowSize.width));
    d.sceneTarget.Ensure(drawable.width, drawable.height, d.config.samples);
    d.frame.Ensure(drawable.width, drawable.height, 0);

    const double now = world.clock().time;
    std::optional<gl::RenderView> view = gl::RenderView::OfMainCamera(
        world, Vector2(static_cast<float>(windowSize.width), static_cast<float>(windowSize.height)));
    if (const EffectLayer* layer = world.FindService<EffectLayer>(); view && layer != nullptr)
        view = gl::RenderView::Make(view->position + layer->cameraShake, view->rotation,
                                    view->verticalFieldOfView, view->screenSize);

    glBindFramebuffer(GL_FRAMEBUFFER, d.sceneTarget.id());
    glViewport(0, 0, drawable.width, drawable.height);
    const Color& clear = d.config.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1);
    // glClear obeys the depth mask, so a pass that left depth writing off would otherwise keep the
    // old depths.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    d.motion.Update(world, now);
    d.overlay.Collect(world);
    if (view) {
        d.scene.Draw(world, *view, drawable, pixelScale, d.motion);
        d.particles.Draw(world, *view, now);
        d.effects.Draw(world, *view);
        d.overlay.DrawScene(*view);
    }

    // Resolve the samples into the frame, then draw the interface on top at full resolution.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.sceneTarget.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.frame.id());
    // Both rectangles have the same size, as GL requires when it resolves a multisampled source.
    glBlitFramebuffer(0, 0, drawable.width, drawable.height, 0, 0, drawable.width, drawable.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, d.frame.id());
    const Vector2 display(static_cast<float>(windowSize.width), static_cast<float>(windowSize.height));
    const gl::modal::ModalPointer modalPointer{d.interfaceFeed.TakeFrame(), !d.interfaceFeed.LastWasTouch()};
    d.ui.Draw(world, view ? &*view : nullptr, display, drawable, modalPointer);
    if (d.ui.TakeQuit())
        ChooseQuit();
    // The debug overlay over the game's interface, the hand over everything.
    d.imgui.NewFrame();
    d.overlay.DrawInterface(view ? &*view : nullptr, d.imgui, d.pacer.LastFrameSeconds(), world);
    if (d.panels)
        d.panels();
    d.imgui.Render();
    if (d.config.handCursor && !d.feed->LastWasTouch()) {
        // The game's own pointer (a replay's too), or the live mouse while a panel has it.
        PointerState pointer = world.Service<PointerInput>().state();
        if (d.ui.Paused())
            pointer = {false, false, false, d.interfaceFeed.Position()};
        // Shown once the pointer has been used: not at its resting place before anything happened.
        if (!d.firstPointer)
            d.firstPointer = pointer.position;
        // Stays true once set. A pointer resting at (0, 0) draws no hand until it is held, leaves
        // that first place or the feed reports the mouse used.
        d.pointerUsed =
            d.pointerUsed || d.feed->MouseUsed() || pointer.held || pointer.position != *d.firstPointer;
        if (d.pointerUsed) {
            d.ui.DrawHand(pointer);
        }
    }
    MarkModalWindows();  // a button may have closed one

    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frame.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, drawable.width, drawable.height, 0, 0, drawable.width, drawable.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    d.window.Swap();
    d.rendered = true;
    // The swap before this does not matter, as the picture comes from the offscreen frame;
    // rendered is already true, so CaptureFrame accepts even the first frame.
    if (d.saveFrame) {
        d.saveFrame = false;
        SaveNumberedScreenshot();
    }
    d.pacer.EndFrame(d.config.paceToWallClock);
}

void DesktopRunner::SaveNumberedScreenshot() {
    const std::filesystem::path folder = impl_->config.screenshotFolder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::path file;
    do {
        file = folder / ("skyhand-" + std::to_string(++impl_->saved) + ".png");
    } while (std::filesystem::exists(file, error));
    try {
        SaveScreenshot(file);
        Log::Message("screenshot: " + file.string());
    } catch (const DesktopError& e) {
        Log::Warning(std::string("screenshot: ") + e.what());
    }
}

// Reads back the last frame drawn, at that frame's size rather than the window's, which may have
// changed since. The GL context has to be current.
RgbaImage DesktopRunner::CaptureFrame() const {
    if (!impl_ || !impl_->rendered)
        throw DesktopError("no frame has been drawn yet");
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->frame.id());
    RgbaImage image = ReadFramebuffer(impl_->frame.width(), impl_->frame.height());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

void DesktopRunner::SaveScreenshot(const std::filesystem::path& file) const {
    WritePng(file, CaptureFrame());
}

// Render calls the function between ImGui's NewFrame and Render, so it may issue ImGui calls
// directly. A closed window gives std::logic_error, which a handler for DesktopError does not
// catch.
void DesktopRunner::SetPanels(std::function<void()> panels) {
    if (!impl_)
        throw std::logic_error("DesktopRunner::SetPanels: the window is not open");
    impl_->panels = std::move(panels);
}

DebugOverlay& DesktopRunner::overlay() {
    if (!impl_)
        throw DesktopError("the desktop window is not open");
    return impl_->overlay;
}

gl::SceneLighting& DesktopRunner::lighting() {
    if (!impl_)
        throw DesktopError("the desktop window is not open");
    return impl_->scene.lighting;
}

PixelSize DesktopRunner::WindowSize() const {
    return impl_ ? impl_->window.Size() : PixelSize{};
}

bool DesktopRunner::HasVsync() const {
    return impl_ && impl_->window.HasVsync();
}

const char* DesktopRunner::VideoDriver() const {
    return impl_ ? impl_->window.VideoDriver() : "none";
}

}  // namespace platform::desktop
