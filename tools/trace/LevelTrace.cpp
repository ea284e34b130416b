// Plays one level headless, with a pointer script or as the player who only waits, and prints
// what a level designer needs to write or mend the level's script: every few tenths of a second
// each living unit's place, state and health, and as they happen the first blow of the level,
// each death, each change of the game's state and the result.
//
//   skyhand_level_trace LEVEL [--script FILE] [--every SECONDS] [--until SECONDS]
//
// Run it from the repository root (it reads assets/). Times count from the level's start, as the
// pointer scripts' do.

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/GameSession.h"
#include "app/ScratchDataDir.h"
#include "app/ScriptFromFrame.h"
#include "game/GameRoot.h"
#include "levels/PlayerData.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerScript.h"
#include "units/Character.h"

namespace {

// Defaults for a run given just a level number. The times are seconds on the world's clock.
struct Options {
    int level = 1;
    std::optional<std::filesystem::path> script;
    double every = 0.5;
    double until = 120;
};

// std::exit does not unwind the stack, so destructors of locals are skipped. The calls here all
// come from Parse, before Run has made its data folder and session.
[[noreturn]] void Usage(const char* problem) {
    std::fprintf(stderr,
                 "skyhand_level_trace: %s\nusage: skyhand_level_trace LEVEL [--script FILE] "
                 "[--every SECONDS] [--until SECONDS]\n",
                 problem);
    std::exit(2);
}

Options Parse(int argc, char** argv) {
    Options options;
    bool haveLevel = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the current one and moves `i` onto it, so the loop's own ++i
        // then steps past it. For "3 --until 20", `i` is 2 at "--until", value() returns argv[3]
        // and the loop goes on at 4.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Usage(("missing value after " + arg).c_str());
            return argv[++i];
        };
        if (arg == "--script")
            options.script = value();
        else if (arg == "--every")
            options.every = std::stod(value());
        else if (arg == "--until")
            options.until = std::stod(value());
        else if (!haveLevel && !arg.empty() && arg[0] != '-') {
            // The first argument without a leading dash is the level; a second one falls through
            // to the usage error.
            options.level = std::stoi(arg);
            haveLevel = true;
        } else
            Usage(("unknown argument " + arg).c_str());
    }
    if (!haveLevel)
        Usage("which level?");
    return options;
}

// Holds the press that closes the first level's start overlay, as the waiting player does.
constexpr const char* kCloseOverlay = "0.30 press 540 115\n0.60 release\n";

// Returns the process's exit code: 0 for a win, 1 if the level did not start, 3 for a loss, 4 if
// time ran out first. Usage errors exit with 2.
int Run(const Options& options) {
    // Declared before the session so that it is destroyed after it: the session is given this
    // folder's path.
    const app::ScratchDataDir dir("trace");
    int status = 0;
    {
        app::SessionOptions sessionOptions;
        sessionOptions.dataDir = dir.path();
        app::GameSession session(sessionOptions);
        PlayerData::Instance().SetCurrentLevel(options.level);
        session.FeedButtonsFromPointer();
        platform::World& world = session.world();
        session.Start();
        // Looks the root up afresh on each call and counts it only once it has a state machine, so
        // a non-null result can be used without testing `stateMachine` again.
        const auto root = [&]() -> GameRoot* {
            GameRoot* r = world.FindFirstObjectOfType<GameRoot>();
            return r != nullptr && r->stateMachine ? r : nullptr;
        };
        // Steps until the level's root is ready, for at most 600 frames, so a level that never
        // comes up ends in an error and not in an endless loop.
        for (int frame = 0; frame < 600 && root() == nullptr; ++frame)
            world.Step();
        if (root() == nullptr) {
            std::fprintf(stderr, "skyhand_level_trace: level %d did not start\n", options.level);
            return 1;
        }
        platform::PointerScript script =
            options.script
                ? platform::PointerScript::Load(*options.script)
                : platform::PointerScript::Parse(options.level == 1 ? kCloseOverlay : "", "waiting player");
        // Taken after the start-up frames above. Both the script's times and the printed ones
        // count from here, so a press at 0.30 lines up with the trace's 0.30.
        const platform::FrameClock start = world.clock();
        world.Service<platform::PointerInput>().SetProvider(
            std::make_unique<app::ScriptFromFrame>(std::move(script), start));

        std::map<const Character*, float> health;
        for (Character* unit : world.FindObjectsOfType<Character>())
            health[unit] = unit->Health();
        bool struck = false;
        // The state at the start is the baseline and is not printed; a line appears when a later
        // frame differs from it.
        GameStates shown = root()->stateMachine->currentState();
        double nextReport = 0;
        while (true) {
            const double t = world.clock().time - start.time;
            GameRoot* r = root();
            if (r == nullptr)
                break;
            const GameStates state = r->stateMachine->currentState();
            if (state != shown) {
                // The temporary string lives until the printf call ends, so its c_str() stays
                // valid for it. Steps count from 0 in the code and from 1 in the output.
                std::printf("%7.2f  game %s (step %d)\n", t, std::string(ToString(state)).c_str(),
                            r->CurrentStep() + 1);
                shown = state;
            }
            // Tested before the time limit, so a result reached in the very frame that passes the
            // limit still counts.
            if (state == GameStates::Win || state == GameStates::Lose) {
                int heroes = 0;
                for (Character* unit : world.FindObjectsOfType<Character>())
                    heroes += !unit->IsEnemy() && unit->IsAlive() && !unit->IsHostage ? 1 : 0;
                std::printf("%7.2f  %s, heroes left %d\n", t, state == GameStates::Win ? "WON" : "LOST",
                            heroes);
                status = state == GameStates::Win ? 0 : 3;
                break;
            }
            if (t > options.until) {
                std::printf("%7.2f  no result yet: stopped\n", t);
                status = 4;
                break;
            }
            for (Character* unit : world.FindObjectsOfType<Character>()) {
                // A unit that appeared after the start gets a new entry of 0 here. Its health is
                // not below that, so its arrival is not taken for a blow, and its real health is
                // stored for the next frame.
                float& before = health[unit];
                if (unit->Health() < before) {
                    if (!struck)
                        std::printf("%7.2f  first blow: %s\n", t, unit->gameObject().name.c_str());
                    struck = true;
                    // Sits inside the test for a fall in health, so a unit that stays at 0 is not
                    // printed again on later frames.
                    if (unit->Health() <= 0)
                        std::printf("%7.2f  dies: %s\n", t, unit->gameObject().name.c_str());
                }
                before = unit->Health();
            }
            // The small margin keeps a rounding error in `t` from putting a report off by a frame.
            // Adding to nextReport, and not restarting from `t`, stops drift: with 0.5 the reports
            // fall due at 0, 0.5, 1.0.
            if (t + 1e-6 >= nextReport) {
                nextReport += options.every;
                std::printf("%7.2f ", t);
                for (Character* unit : world.FindObjectsOfType<Character>()) {
                    // The dead are left out, except those still in the Flying state, whose path
                    // stays in the trace.
                    if (!unit->IsAlive() && unit->CurrentState() != UnitState::Flying)
                        continue;
                    const platform::Vector3 p = unit->Position();
                    std::printf(" | %s %s %.0f (%.1f %.1f %.1f)", unit->gameObject().name.c_str(),
                                std::string(ToString(unit->CurrentState())).c_str(), unit->Health(), p.x, p.y,
                                p.z);
                }
                std::printf("\n");
            }
            // Stepping comes last, so the first pass reports the level as it stands at time 0.
            world.Step();
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Also catches what std::stoi and std::stod throw on text that is no number, such as "--every
    // abc".
    try {
        return Run(Parse(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyhand_level_trace: %s\n", e.what());
        return 1;
    }
}
