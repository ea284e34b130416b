#pragma once
// Runs the game with the options of the command line.

#include "app/CommandLine.h"

namespace app {

// Returns the process exit code.
int Run(const AppOptions& options);

}  // namespace app
