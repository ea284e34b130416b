#include "app/GameRunner.h"

#include <iostream>

#include "app/GameSession.h"
#include "app/Playthrough.h"
#include "app/Registration.h"
#include "levels/PlayerData.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "tools/validate/Validate.h"

namespace app {
namespace {

int RunHeadless(const AppOptions& options) {
    SessionOptions session;
    if (!options.dataDir.empty())
        session.dataDir = options.dataDir;
    session.dev = options.dev;
    GameSession game(session);
    if (options.startLevel) PlayerData::Instance().SetCurrentLevel(*options.startLevel);
    PlaythroughOptions play;
    play.levels = options.levels;
    if (!options.pointerScript.empty())
        play.script = platform::PointerScript::Load(options.pointerScript);
    if (options.frames) {
        // A fixed number of frames of whatever the stored progress starts.
        game.Start();
        for (long long i = 0; i < *options.frames; ++i)
            game.world().Step();
        return 0;
    }
    Playthrough(game, std::move(play)).Run([](const LevelOutcome& outcome) {
        std::cout << Describe(outcome) << std::endl;
    });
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
