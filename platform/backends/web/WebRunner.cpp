#include "platform/backends/web/WebRunner.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "platform/audio/Audio.h"
#include "platform/backends/gl/EffectRenderer.h"
#include "platform/backends/gl/GameInterface.h"
#include "platform/backends/gl/Gl.h"
#include "platform/backends/gl/GlProgram.h"
#include "platform/backends/gl/ParticleRenderer.h"
#include "platform/backends/gl/ProceduralMotion.h"
#include "platform/backends/gl/RenderView.h"
#include "platform/backends/gl/SceneRenderer.h"
#include "platform/backends/gl/WindowScreen.h"
#include "platform/backends/web/WebCanvas.h"
#include "platform/backends/web/WebPointer.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/EffectLayer.h"
#include "platform/ui/ButtonPresses.h"
#include "platform/ui/UiLayout.h"

namespace platform::web {
namespace {

// The scene's edges smoothed as on the desktop; WebGL 2 guarantees at least 4 samples.
constexpr int kSamples = 4;
// The sky behind everything, the colour the desktop clears to.
constexpr Color kClearColor{0.62f, 0.80f, 0.93f, 1};

using gl::ApplyScreen;

}  // namespace

struct WebRunner::Impl {
    Impl(const std::string& selector, const std::string& fontFile)
        : canvas(selector),
          pointer(selector, feed, interfaceFeed),
          // Baked for the phone's pixels, so its text is as sharp as the rest.
          ui(gl::GameInterface::OpenFont(fontFile, static_cast<float>(emscripten_get_device_pixel_ratio()))) {
        Follow();
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    }
    ~Impl() { emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The game's screen: the fixed one, else the canvas's CSS size.
    PixelSize Screen() const { return fixedScreen.value_or(canvas.Size()); }
    // Reads the canvas again; the pointer follows the screen.
    void Follow() {
        canvas.Refresh();
        const PixelSize screen = Screen();
        const PixelSize css = canvas.Size();
        feed->SetScreenSize(screen.width, screen.height);
        interfaceFeed.SetScreenSize(screen.width, screen.height);
        pointer.SetScale(static_cast<float>(screen.width) / static_cast<float>(std::max(1, css.width)),
                         static_cast<float>(screen.height) / static_cast<float>(std::max(1, css.height)));
    }

    static EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* event, void* user) {
        // A held key repeats nothing, and the browser's own shortcuts (Ctrl+R reloads) stay its own.
        if (event->repeat || event->ctrlKey || event->altKey || event->metaKey)
            return EM_FALSE;
        std::string key = event->key;
        if (key.size() == 1)
            key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
        return static_cast<Impl*>(user)->Key(key) ? EM_TRUE : EM_FALSE;
    }

    // A key the windows take (the desktop's window takes the same ones); false: the browser's.
    bool Key(std::string_view key) {
        if (ui.errorPanel().IsOpen()) {
            // The panel's buttons from the keyboard too; the pause menu cannot open over it.
            if (key == "Enter" || key == "r")
                ui.ChooseRetry();
            else if (key == "q")
                ui.ChooseQuit();
            return key == "Enter" || key == "r" || key == "q" || key == "Escape";
        }
        if (key == "Escape") {
            ui.pauseMenu().Toggle();
        } else if (key == "m" && world != nullptr) {
            world->Service<Audio>().ToggleMuted();
        } else {
            return false;
        }
        return true;
    }

    WebCanvas canvas;  // first made, last gone: every GL object below needs its context
    std::shared_ptr<PointerFeed> feed = std::make_shared<PointerFeed>();  // the game's
    PointerFeed interfaceFeed;  // every press, for the windows over the game
    WebPointer pointer;
    gl::SceneRenderer scene;
    gl::ParticleRenderer particles;
    gl::EffectRenderer effects;
    gl::ProceduralMotion motion;
    gl::GameInterface ui;           // the interface with the pause menu and the error panel
    gl::GlFramebuffer sceneTarget;  // multisampled, with depth
    gl::GlFramebuffer frame;        // the samples resolved: a multisampled target cannot be copied
                                    // straight into the canvas, whose format differs
    long long frames = 0;
    std::optional<PixelSize> fixedScreen;
    World* world = nullptr;  // the attached one
};

WebRunner::WebRunner(const std::string& canvasSelector, const std::string& interfaceFont)
    : impl_(std::make_unique<Impl>(canvasSelector, interfaceFont)) {}

WebRunner::~WebRunner() = default;

void WebRunner::Attach(World& world) {
    // The input service first: its frame hook reads the provider before ours feeds the buttons.
    impl_->world = &world;
    PointerInput& input = world.Service<PointerInput>();
    input.SetProvider(std::make_unique<PointerFeedProvider>(impl_->feed));
    ApplyScreen(world, impl_->Screen());
    world.AddHook(FramePhase::BeginFrame, [&world, impl = impl_.get()] {
        impl->Follow();
        ApplyScreen(world, impl->Screen());
        world.Service<UiPointer>().Feed(world.Service<PointerInput>().state());
    });
}

void WebRunner::FixScreen(std::optional<PixelSize> screen) {
    impl_->fixedScreen = screen;
    impl_->Follow();
}

void WebRunner::OnFirstGesture(std::function<void()> callback) {
    impl_->pointer.OnFirstGesture(std::move(callback));
}

long long WebRunner::FramesDrawn() const {
    return impl_->frames;
}

void WebRunner::Render(World& world) {
    Impl& d = *impl_;
    d.Follow();
    const PixelSize size = d.Screen();
    const PixelSize drawable = d.canvas.DrawableSize();
    const float pixelScale = static_cast<float>(drawable.width) / static_cast<float>(std::max(1, size.width));
    d.sceneTarget.Ensure(drawable.width, drawable.height, kSamples);
    d.frame.Ensure(drawable.width, drawable.height, 0);

    const double now = world.clock().time;
    std::optional<gl::RenderView> view = gl::RenderView::OfMainCamera(
        world, Vector2(static_cast<float>(size.width), static_cast<float>(size.height)));
    if (const EffectLayer* layer = world.FindService<EffectLayer>(); view && layer != nullptr)
        view = gl::RenderView::Make(view->position + layer->cameraShake, view->rotation,
                                    view->verticalFieldOfView, view->screenSize);

    glBindFramebuffer(GL_FRAMEBUFFER, d.sceneTarget.id());
    glViewport(0, 0, drawable.width, drawable.height);
    glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    d.motion.Update(world, now);
    if (view) {
        d.scene.Draw(world, *view, drawable, pixelScale, d.motion);
        d.particles.Draw(world, *view, now);
        d.effects.Draw(world, *view);
    }
    // Resolve the samples into the frame, draw the interface on top at full resolution, then copy
    // the picture into the canvas.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.sceneTarget.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.frame.id());
    glBlitFramebuffer(0, 0, drawable.width, drawable.height, 0, 0, drawable.width, drawable.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, d.frame.id());
    const Vector2 screen(static_cast<float>(size.width), static_cast<float>(size.height));
    const gl::modal::ModalPointer modalPointer{d.interfaceFeed.TakeFrame(), !d.interfaceFeed.LastWasTouch()};
    d.ui.Draw(world, view ? &*view : nullptr, screen, drawable, modalPointer);
    MarkModalWindows();  // a button may have closed one
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frame.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, drawable.width, drawable.height, 0, 0, drawable.width, drawable.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++d.frames;
}

bool WebRunner::Paused() const {
    return impl_->ui.Paused();
}

void WebRunner::MarkModalWindows() {
    impl_->pointer.Withhold(Paused());
    if (impl_->world != nullptr)
        impl_->ui.MarkModalWindows(*impl_->world);
}

gl::PauseMenu& WebRunner::pauseMenu() {
    return impl_->ui.pauseMenu();
}

gl::ErrorPanel& WebRunner::errorPanel() {
    return impl_->ui.errorPanel();
}

void WebRunner::Back() {
    impl_->Key("Escape");
}

bool WebRunner::TakeRetry() {
    return impl_->ui.TakeRetry();
}

bool WebRunner::TakeQuit() {
    return impl_->ui.TakeQuit();
}

std::optional<Vector2> WebRunner::CanvasPoint(World& world, const Vector3& point) const {
    const PixelSize size = impl_->Screen();
    const PixelSize css = impl_->canvas.Size();
    const std::optional<gl::RenderView> view = gl::RenderView::OfMainCamera(
        world, Vector2(static_cast<float>(size.width), static_cast<float>(size.height)));
    if (!view)
        return std::nullopt;
    const std::optional<Vector3> screen = view->WorldToScreen(point);
    if (!screen)
        return std::nullopt;
    return Vector2(screen->x * static_cast<float>(css.width) / static_cast<float>(size.width),
                   (static_cast<float>(size.height) - screen->y) * static_cast<float>(css.height) /
                       static_cast<float>(size.height));
}

std::array<unsigned char, 4> WebRunner::PixelAt(int x, int y) const {
    const Impl& d = *impl_;
    std::array<unsigned char, 4> rgba{};
    const PixelSize size = d.canvas.Size();
    const PixelSize drawable = d.canvas.DrawableSize();
    if (d.frames == 0 || size.width <= 0 || size.height <= 0)
        return rgba;
    // CSS pixels from the top-left into the frame's rows, counted from the bottom.
    const int px = std::clamp(x * drawable.width / size.width, 0, drawable.width - 1);
    const int py =
        std::clamp(drawable.height - 1 - y * drawable.height / size.height, 0, drawable.height - 1);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frame.id());
    glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return rgba;
}

}  // namespace platform::web
