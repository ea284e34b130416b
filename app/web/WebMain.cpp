// The game in a browser page: the same session as the desktop's window (the data folder with the
// progress store, the world, the level from the stored progress), drawn into the page's canvas
// and stepped from the browser's animation frames. The page (index.html) passes its address's
// options as arguments:
//   --level N            start on level N (the stored progress is set to it)
//   --pointer-script F   play every level with the pointer script F in place of the player
// docs/web.md describes the page, its probe for tests and what differs from the desktop.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/GameSession.h"
#include "app/ScriptFromFrame.h"
#include "app/web/WebProbe.h"
#include "effects/BattleFeedback.h"
#include "effects/BattleSounds.h"
#include "game/GameRoot.h"
#include "levels/PlayerData.h"
#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/backends/web/WebError.h"
#include "platform/backends/web/WebRunner.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace {

// Saves the data folder (progress, analytics, log) to the browser's storage: after every committed
// write of the progress store, and every few seconds for the log and analytics (index.html).
EM_JS(void, SaveDataFolder, (), { Module.skyhandSaveData(); });
EM_JS(void, ShowFault, (const char* text), { Module.skyhandShowFault(UTF8ToString(text)); });
// The error panel in the canvas is up with `text`, or gone (null): the page tells tests and tools.
EM_JS(void, TellPanelFault, (const char* text),
      { Module.skyhandPanelFault(text ? UTF8ToString(text) : null); });
EM_JS(void, ShowQuit, (), { Module.skyhandQuit(); });
EM_JS(void, PageReady, (), { Module.skyhandReady(); });

constexpr double kStepSeconds = 1.0 / 60.0;
// At most this many steps per drawn frame: after a stall (a tab in the background) the game
// goes on where it was instead of racing through what it missed.
constexpr int kMaxStepsPerFrame = 4;

struct WebGame {
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<platform::web::WebRunner> web;
    std::unique_ptr<effects::BattleSounds> sounds;
    std::unique_ptr<effects::BattleFeedback> feedback;
    std::optional<platform::PointerScript> script;
    platform::Ref<GameRoot> scriptedLevel;  // the level the script was last started for
    double lastTime = 0;
    double owed = 0;              // game steps the wall clock asks for
    double stepMilliseconds = 0;  // the last frame's game work, without drawing
    double drawMilliseconds = 0;  // the last frame's drawing calls (the browser draws after)
    app::web::WorkTotals work;    // game work since the page started
    bool stopped = false;         // the page shows why: a fault the canvas cannot show, or Quit
    bool ready = false;
};

WebGame* game = nullptr;

// What stops the game is told once on the console and in the log, and saved with the data folder.
void Report(const std::exception& e) {
    std::cerr << "skyhand: " << e.what() << '\n';
    game->session->LogToFile(e.what());
    SaveDataFolder();
}

// A fault of the game's (a level that does not load, a win that could not be saved) goes on the
// error panel, as on the desktop: Retry loads the level again from the stored progress.
void Fail(const std::exception& e) {
    Report(e);
    game->web->errorPanel().Show(e.what());
    TellPanelFault(e.what());
}

// A fault of the drawing itself cannot be shown in the canvas: the page shows it.
void Stop(const std::exception& e) {
    game->stopped = true;
    Report(e);
    ShowFault(e.what());
}

// Runs one piece of the game's work; what it throws goes on the error panel.
template <typename Work>
void Attempt(const Work& work) {
    try {
        work();
    } catch (const std::exception& e) {
        Fail(e);
    }
}

// Quit, from the pause menu or the error panel: a page cannot close its tab, so the game stops,
// saves and silences itself, and the page offers to play again.
void Quit(WebGame& g) {
    g.stopped = true;
    g.session->world().Service<platform::Audio>().SetOutput(nullptr);
    SaveDataFolder();
    ShowQuit();
}

// With a pointer script, each level is played by it from the level's first frame.
void FollowScript(WebGame& g) {
    if (!g.script)
        return;
    platform::World& world = g.session->world();
    GameRoot* root = world.FindFirstObjectOfType<GameRoot>();
    if (root == nullptr || !root->stateMachine || g.scriptedLevel.Get() == root)
        return;
    g.scriptedLevel = root;
    world.Service<platform::PointerInput>().SetProvider(
        std::make_unique<app::ScriptFromFrame>(*g.script, world.clock()));
}

EM_BOOL Frame(double now, void*) {
    WebGame& g = *game;
    if (g.stopped)
        return EM_FALSE;
    platform::web::WebRunner& web = *g.web;
    web.MarkModalWindows();  // keys and Back act between frames
    if (web.TakeQuit()) {
        Quit(g);
        return EM_FALSE;
    }
    if (web.TakeRetry()) {
        TellPanelFault(nullptr);
        Attempt([&] { g.session->Start(); });
    }
    const double elapsed = g.lastTime == 0 ? kStepSeconds : (now - g.lastTime) / 1000.0;
    g.lastTime = now;
    // While a window is up the world stands still and owes nothing: it goes on where it stopped.
    g.owed = web.Paused() ? 0
                          : std::min(g.owed + elapsed / kStepSeconds * g.feedback->PlaySpeed(),
                                     static_cast<double>(kMaxStepsPerFrame));
    const double start = emscripten_get_now();
    for (; g.owed >= 1 && !web.Paused(); g.owed -= 1) {
        Attempt([&] {
            FollowScript(g);
            g.session->Step();
        });
    }
    const double drawStart = emscripten_get_now();
    g.stepMilliseconds = drawStart - start;
    g.work.milliseconds += g.stepMilliseconds;
    try {
        web.Render(g.session->world());
    } catch (const std::exception& e) {
        Stop(e);
        return EM_FALSE;
    }
    g.drawMilliseconds = emscripten_get_now() - drawStart;
    // The loading cover goes once the canvas shows the game: a running level, or the error panel
    // saying why none runs.
    if (!g.ready && web.FramesDrawn() > 0 && (app::web::LevelRunning(g.session->world()) || web.Paused())) {
        g.ready = true;
        PageReady();
    }
    return EM_TRUE;
}

std::optional<int> LevelOption(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--level") {
            const int level = std::atoi(argv[i + 1]);
            if (level >= 1)
                return level;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ScriptOption(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--pointer-script")
            return std::string(argv[i + 1]);
    }
    return std::nullopt;
}

}  // namespace

extern "C" {

// The page's probe (WebProbe.h): what the game shows, as JSON, for tests and tools.
EMSCRIPTEN_KEEPALIVE const char* skyhand_probe() {
    static std::string text;
    if (game == nullptr || !game->session)
        return "{}";
    text = app::web::Probe(game->session->world(), *game->web, game->stepMilliseconds, game->drawMilliseconds,
                           game->work);
    return text.c_str();
}

// The phone's Back button (the page turns it into this call): as Escape, the pause menu.
EMSCRIPTEN_KEEPALIVE void skyhand_back() {
    if (game != nullptr && game->web)
        game->web->Back();
}

// The colour drawn at a canvas point, as 0xRRGGBBAA.
EMSCRIPTEN_KEEPALIVE unsigned skyhand_pixel(int x, int y) {
    if (game == nullptr || !game->web)
        return 0;
    const auto rgba = game->web->PixelAt(x, y);
    return (unsigned{rgba[0]} << 24) | (unsigned{rgba[1]} << 16) | (unsigned{rgba[2]} << 8) | rgba[3];
}

}  // extern "C"

int main(int argc, char** argv) {
    game = new WebGame();  // lives as long as the page
    try {
        app::SessionOptions options;
        options.dataDir = "/data";  // the browser's storage, loaded before main (index.html)
        options.assetsDir = "/assets";
        game->session = std::make_unique<app::GameSession>(options);
        platform::Prefs::Instance().SetOnCommitted(SaveDataFolder);
        platform::World& world = game->session->world();
        game->web = std::make_unique<platform::web::WebRunner>("#canvas", "/fonts/DejaVuSans-Bold.ttf");
        game->web->Attach(world);
        game->web->OnFirstGesture([] {
            std::string why;
            if (auto audio = platform::OpenAlAudio::Open(game->session->assetsDir() / "Sounds", &why))
                game->session->world().Service<platform::Audio>().SetOutput(std::move(audio));
            else
                platform::Log::Message("sound: " + why + "; playing without sound");
        });
        game->sounds = std::make_unique<effects::BattleSounds>(world);
        game->feedback = std::make_unique<effects::BattleFeedback>(world);
        if (const auto level = LevelOption(argc, argv))
            PlayerData::Instance().SetCurrentLevel(*level);
        if (const auto script = ScriptOption(argc, argv)) {
            game->script = platform::PointerScript::Load(*script);
            // Scripts are written for the headless screen, as the end-to-end tests play them.
            game->web->FixScreen(platform::gl::PixelSize{platform::ScreenSize::kHeadlessWidth,
                                                         platform::ScreenSize::kHeadlessHeight});
        }
    } catch (const platform::web::WebError& e) {
        ShowFault(e.what());
        return 1;
    } catch (const std::exception& e) {
        // Nothing to draw an error panel with yet.
        std::cerr << "skyhand: " << e.what() << '\n';
        if (game->session)
            game->session->LogToFile(e.what());
        ShowFault(e.what());
        return 1;
    }
    Attempt([] { game->session->Start(); });
    emscripten_request_animation_frame_loop(Frame, nullptr);
    return 0;
}
