#pragma once
// Runs the game with the options of the command line.

#include "app/CommandLine.h"

namespace app {

// Returns the process exit code.
int Run(const AppOptions& options);

// Parses the command line and runs it: the whole of a `skyhand` program once any command with a
// command line of its own (the lab, the editor) has been handed elsewhere. An error that escapes
// the game is printed as "skyhand: ..." and exits 1.
int RunCommandLine(int argc, const char* const* argv);

}  // namespace app
