#pragma once
// The `skyhand` command line.

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

enum class Command { Play, Validate, Bake };

struct AppOptions {
    Command command = Command::Play;
    bool headless = false;
    std::optional<long long> frames;     // stop after this many frames
    std::optional<std::string> dataDir;  // none: $XDG_DATA_HOME/skyhand or ~/.local/share/skyhand
    std::string assetsDir;               // empty: found next to the executable (AssetsLocation.h)
    bool dev = false;                    // development mode: honours the debug level override
    int levels = 3;                      // headless: level attempts to play
    std::optional<int> startLevel;       // store this level number as the progress before starting
    std::string pointerScript;           // headless: drives the hand, replayed from each level's start
    bool windowed = false;
    bool fullscreen = false;
    std::optional<std::pair<int, int>> size;  // window size in pixels
    std::string screenshot;                   // write a PNG of the last frame and exit
    bool pauseMenu = false;                   // with --screenshot: the pause menu over it
    std::string record;                       // write every frame's pointer and state here
    std::string replay;                       // play a recorded session back
    bool check = false;                       // with replay: the checks after every frame
    double timeLimit = 180;                   // with check: game seconds a level may take (as the lab's)
    std::vector<std::string> validatePaths;
};

// Parses argv into `options`. Returns an exit code when the program should stop at once:
// 0 after --help or --version (printed to `out`), 2 after a usage error (printed to `err`).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                                    std::ostream& err);

inline constexpr const char* kVersion = "0.1.0";

}  // namespace app
