// The `skyhand` executable: reads the command line, picks the backend and runs the game.

#include <exception>
#include <iostream>
#include <string_view>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "lab/Lab.h"

int main(int argc, char** argv) {
    // The play lab has a command line of its own.
    if (argc > 1 && std::string_view(argv[1]) == "lab")
        return lab::RunLab(argc - 1, argv + 1);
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
