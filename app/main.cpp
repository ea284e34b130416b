// The `skyhand` executable: reads the command line, picks the backend and runs the game.

#include <exception>
#include <iostream>

#include "app/CommandLine.h"
#include "app/GameRunner.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto exitCode = app::ParseCommandLine(argc, argv, options, std::cout, std::cerr))
        return *exitCode;
    try {
        return app::Run(options);
    } catch (const std::exception& e) {
        std::cerr << "skyhand: " << e.what() << '\n';
        return 1;
    }
}
