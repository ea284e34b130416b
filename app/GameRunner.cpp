#include "app/GameRunner.h"

#include "app/ReplayChecks.h"
#include "game/IdeaHint.h"

#include <unistd.h>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/AssetsLocation.h"
#include "app/GameSession.h"
#include "app/NavBakes.h"
#include "app/Playthrough.h"
#include "app/Registration.h"
#include "app/ScratchDataDir.h"
#include "app/SessionRecording.h"
#include "app/StateHash.h"
#include "app/StopSignals.h"
#include "game/GameRoot.h"
#include "levels/PlayerData.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/ui/ButtonPresses.h"
#include "tools/checks/BattlefieldChecks.h"
#include "tools/validate/Validate.h"
#if SKYHAND_HAS_DESKTOP
#include "app/DesktopDebugDrawer.h"
#include "app/WindowedPlay.h"
#include "platform/backends/desktop/DesktopRunner.h"
#include "platform/backends/gl/FontAtlas.h"
#endif

namespace app {
namespace {

std::string HashText(std::uint64_t hash) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

// Why the window the command line asks for (--windowed, --fullscreen, --screenshot) cannot be
// opened, or nothing when it can or none was asked for.
std::optional<std::string> WindowRefused(const AppOptions& options) {
    const bool asked = options.windowed || options.fullscreen || !options.screenshot.empty();
    if (!asked)
        return std::nullopt;
    if (options.headless)
        return "--headless cannot be combined with --windowed, --fullscreen or --screenshot";
#if SKYHAND_HAS_DESKTOP
    if (!DisplayAvailable())
        return "no display found to open the window on (set DISPLAY, or SDL_VIDEODRIVER=offscreen for "
               "screenshots; --headless plays without one)";
    return std::nullopt;
#else
    return "this build has no window (it was built without the desktop backend); --headless plays without "
           "one";
#endif
}

bool UseWindow(const AppOptions& options) {
#if SKYHAND_HAS_DESKTOP
    return !options.headless && DisplayAvailable();
#else
    (void)options;
    return false;
#endif
}

SessionOptions SessionFor(const AppOptions& options, const std::optional<SessionRecording>& replay,
                          std::optional<ScratchDataDir>& replayDir) {
    SessionOptions session;
    session.assetsDir = FindAssets(options.assetsDir);
    if (options.dataDir) {
        session.dataDir = *options.dataDir;
    } else if (replay) {
        session.dataDir =
            replayDir.emplace("replay").path();  // a replay must not touch the player's progress
    }
    session.dev = options.dev;
    return session;
}

std::optional<SessionRecording> RecordingFor(const AppOptions& options) {
    if (options.replay.empty())
        return std::nullopt;
    return SessionRecording::Load(options.replay);
}

// The session the command line asks for, with the recording it replays and the replay's data
// directory, declared in the order that removes that directory after the session has closed.
struct LaunchedSession {
    explicit LaunchedSession(const AppOptions& options)
        : recording(RecordingFor(options)), game(SessionFor(options, recording, replayDir)) {}

    std::optional<SessionRecording> recording;
    std::optional<ScratchDataDir> replayDir;
    GameSession game;
};

// Everything a run does around the frame loop: replay checks, recording, the level to start on.
// Made after the session and so destroyed before it: the recorder's hook lives in its world.
struct RunExtras {
    const SessionRecording* recording = nullptr;  // with --replay
    SessionReplay* replay = nullptr;              // owned by the pointer input
    std::unique_ptr<SessionRecorder> recorder;    // with --record
    std::unique_ptr<ReplayChecks> checks;         // with --check
    long long problems = 0;
};

// The problems of a replay, as they happen: the first few printed with their frame, all of them
// counted. The checks are the play lab's when it installed them (app/ReplayChecks.h).
void WatchBattlefield(platform::World& world, RunExtras& extras, double maxSeconds) {
    extras.checks = MakeReplayChecks(world, maxSeconds);
    world.AddHook(platform::FramePhase::EndFrame, [&world, &extras] {
        constexpr long long kPrinted = 20;
        for (const std::string& problem : extras.checks->AfterFrame()) {
            if (++extras.problems <= kPrinted)
                std::cout << "frame " << world.clock().frameCount << ": " << problem << "\n";
        }
    });
}

void PrepareRun(const AppOptions& options, GameSession& game, RunExtras& extras, bool windowed) {
    platform::World& world = game.world();
    if (options.startLevel)
        PlayerData::Instance().SetCurrentLevel(*options.startLevel);
    if (extras.recording) {
        PlayerData::Instance().SetCurrentLevel(extras.recording->level);
        platform::Screen::SetSize(extras.recording->screenWidth, extras.recording->screenHeight);
        auto replay = std::make_unique<SessionReplay>(*extras.recording);
        extras.replay = replay.get();
        world.Service<platform::PointerInput>().SetProvider(std::move(replay));
    }
    if (!windowed) {
        game.FeedButtonsFromPointer();  // the desktop feeds its buttons itself
    }
    if (!options.record.empty()) {
        extras.recorder =
            std::make_unique<SessionRecorder>(world, options.record, PlayerData::Instance().CurrentLevel());
    }
    if (extras.replay != nullptr) {
        world.AddHook(platform::FramePhase::EndFrame, [&world, replay = extras.replay] {
            replay->Check(world.clock().frameCount, GameStateHash(world));
        });
        if (options.check)
            WatchBattlefield(world, extras, options.timeLimit);
    }
}

// The end of a replay: what it reached and whether it stayed on the recorded path.
int ReportReplay(const RunExtras& extras, platform::World& world) {
    if (extras.replay == nullptr)
        return 0;
    if (extras.replay->divergedAt) {
        std::cerr << "skyhand: replay diverged at frame " << *extras.replay->divergedAt << " (recorded state "
                  << HashText(extras.replay->expected) << ", replayed " << HashText(extras.replay->actual)
                  << ")\n";
        return 3;
    }
    std::cout << "replay matched " << world.clock().frameCount << " frames, final state "
              << HashText(GameStateHash(world)) << "\n";
    if (extras.checks) {
        std::cout << "battlefield checks: " << extras.problems << " problems\n";
        return extras.problems > 0 ? 1 : 0;
    }
    return 0;
}

long long FramesToRun(const AppOptions& options, const RunExtras& extras) {
    if (extras.recording)
        return static_cast<long long>(extras.recording->frames.size());
    return options.frames.value_or(0);  // 0: until the player quits
}

int PlayHeadless(const AppOptions& options, GameSession& game,
                 const std::optional<SessionRecording>& recording) {
    RunExtras extras;
    extras.recording = recording ? &*recording : nullptr;
    PrepareRun(options, game, extras, false);
    StopSignals stop;
    if (extras.recording || options.frames) {
        game.Start();
        const long long frames = FramesToRun(options, extras);
        for (long long i = 0; i < frames && StopSignals::Received() == 0; ++i)
            game.Step();
        if (StopSignals::Received() != 0) {
            std::cerr << "skyhand: stopped at frame " << game.world().clock().frameCount << "\n";
            return StopSignals::ExitStatus();
        }
        return ReportReplay(extras, game.world());
    }
    PlaythroughOptions play;
    play.levels = options.levels;
    if (!options.pointerScript.empty()) {
        play.script = platform::PointerScript::Load(options.pointerScript);
        IdeaHint::SetHintsOn(false);  // a script plays without the hints' pictures over the field
    }
    play.stopRequested = [] { return StopSignals::Received() != 0; };
    Playthrough(game, std::move(play)).Run([](const LevelOutcome& outcome) {
        std::cout << Describe(outcome) << std::endl;
    });
    return StopSignals::ExitStatus();
}

int RunHeadless(const AppOptions& options) {
    LaunchedSession session(options);
    GameSession& game = session.game;
    try {
        return PlayHeadless(options, game, session.recording);
    } catch (const std::exception& e) {
        // The player reads it on stderr (main), the log keeps it.
        game.LogToFile(e.what());
        throw;
    }
}

#if SKYHAND_HAS_DESKTOP
int RunWindowed(const AppOptions& options) {
    LaunchedSession session(options);
    GameSession& game = session.game;
    RunExtras extras;
    extras.recording = session.recording ? &*session.recording : nullptr;
    platform::World& world = game.world();

    platform::desktop::DesktopConfig config;
    if (options.fullscreen)
        config.mode = platform::desktop::WindowMode::Fullscreen;
    if (options.size)
        std::tie(config.width, config.height) = *options.size;
    if (extras.recording)
        std::tie(config.width, config.height) =
            std::pair{extras.recording->screenWidth, extras.recording->screenHeight};
    if (!options.screenshot.empty())
        config.paceToWallClock = false;
    config.screenshotFolder = (game.dataDir() / "screenshots").string();
    config.interfaceFont = platform::gl::InterfaceFontFile(game.assetsDir()).string();

    platform::desktop::DesktopRunner desktop;
    desktop.Open(config);
    desktop.Attach(world);
    AddUnitDebugDrawer(desktop.overlay(), world);
    PrepareRun(options, game, extras, true);  // after Attach: a replay replaces the window's pointer
    std::optional<WindowedPlay> play(std::in_place, game, desktop, options.screenshot.empty());
    play->Start();
    const long long frames = FramesToRun(options, extras);
    // Frames count the game's steps: while the pause menu is open the world stands still.
    for (long long f = 0; desktop.PumpEvents() && (frames == 0 || f < frames);) {
        f += play->Frame(frames == 0 ? 0 : frames - f);
        desktop.Render(world);
    }
    const bool failed = play->failed();
    play.reset();
    if (!options.screenshot.empty()) {
        if (options.pauseMenu && desktop.IsOpen()) {
            desktop.pauseMenu().Open();
            desktop.Render(world);  // the same frame, the menu over it
        }
        desktop.SaveScreenshot(options.screenshot);
    }
    desktop.Close();
    if (failed)
        return 1;  // quit from the error panel: the game did not go on
    return ReportReplay(extras, world);
}
#endif

}  // namespace

int Run(const AppOptions& options) {
    switch (options.command) {
        case Command::Validate: {
            tools::ValidateOptions validate;
            validate.assetsRoot = FindAssets(options.assetsDir);
            validate.registerComponents = RegisterAllComponents;
            validate.registerAssetTypes = RegisterAllAssetTypes;
            int status = tools::RunValidate(options.validatePaths, std::cout, std::cerr, validate);
            // The bakes of the locations, when the whole folder is checked.
            if (options.validatePaths.empty()) {
                const std::vector<std::string> stale = CheckBakes(validate.assetsRoot);
                for (const std::string& problem : stale)
                    std::cerr << problem << "\n";
                std::cout << "checked the baked navigation meshes: "
                          << (stale.empty() ? "no errors"
                                            : std::to_string(stale.size()) + " stale or unreadable")
                          << "\n";
                if (!stale.empty())
                    status = 1;
            }
            return status;
        }
        case Command::Bake:
            return RunBake(FindAssets(options.assetsDir), std::cout, std::cerr);
        case Command::Play:
            if (const auto refused = WindowRefused(options)) {
                std::cerr << "skyhand: " << *refused << "\n";
                return 2;
            }
#if SKYHAND_HAS_DESKTOP
            if (UseWindow(options))
                return RunWindowed(options);
#endif
            return RunHeadless(options);
    }
    return 0;
}

int RunCommandLine(int argc, const char* const* argv) {
    AppOptions options;
    if (auto exitCode = ParseCommandLine(argc, argv, options, std::cout, std::cerr))
        return *exitCode;
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::cerr << "skyhand: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace app
