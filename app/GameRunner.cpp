#include "app/GameRunner.h"

#include <iostream>

#include "app/GameSession.h"
#include "app/Registration.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "tools/validate/Validate.h"

namespace app {
namespace {

constexpr long long kDefaultHeadlessFrames = 600;

int RunHeadless(const AppOptions& options) {
    SessionOptions session;
    if (!options.dataDir.empty())
        session.dataDir = options.dataDir;
    session.dev = options.dev;
    GameSession game(session);
    game.Start();
    platform::World& world = game.world();
    const long long frames = options.frames.value_or(kDefaultHeadlessFrames);
    for (long long i = 0; i < frames; ++i)
        world.Step();
    std::cout << "ran " << frames << " frames (" << world.clock().time << " s of game time)\n";
    return 0;
}

}  // namespace

int Run(const AppOptions& options) {
    switch (options.command) {
        case Command::Validate: {
            tools::ValidateOptions validate;
            validate.registerComponents = RegisterAllComponents;
            validate.registerAssetTypes = RegisterAllAssetTypes;
            return tools::RunValidate(options.validatePaths, std::cout, std::cerr, validate);
        }
        case Command::Play:
            return RunHeadless(options);
    }
    return 0;
}

}  // namespace app
