// The `skyhand` executable: reads the command line, picks the backend and runs the game.

#include <string_view>
#include <vector>

#include "app/GameRunner.h"
#include "editor/EditCommand.h"
#include "lab/Lab.h"
#include "lab/checks/LevelChecks.h"

namespace {

// Where `command` stands in argv after the global options that may come before it ("skyhand
// --assets DIR lab ..."), or 0 when the command is another.
int CommandAt(int argc, char** argv, std::string_view command) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == command)
            return i;
        if (arg == "--assets" || arg == "--data-dir")
            ++i;  // its value
        else if (!arg.starts_with("--assets=") && !arg.starts_with("--data-dir=") && arg != "--dev")
            return 0;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The play lab and the level editor have command lines of their own; global options before
    // them are handed on to them.
    for (const auto& [command, run] : {std::pair{"lab", &lab::RunLab}, std::pair{"edit", &editor::RunEdit}}) {
        if (const int at = CommandAt(argc, argv, command)) {
            std::vector<char*> args(argv + at, argv + argc);
            args.insert(args.end(), argv + 1, argv + at);
            return run(static_cast<int>(args.size()), args.data());
        }
    }
    // A replay's --check runs the very checks of the lab's attempts.
    lab::InstallReplayChecks();
    return app::RunCommandLine(argc, argv);
}
