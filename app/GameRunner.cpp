#include "app/GameRunner.h"

#include <iostream>

#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace app {
namespace {

constexpr long long kDefaultHeadlessFrames = 600;

int RunHeadless(const AppOptions& options) {
    platform::StderrLogSink stderrSink(/*messages=*/false);
    platform::ScopedLogSink logToStderr(stderrSink);
    platform::World world;
    world.CreateScene("Empty");
    const long long frames = options.frames.value_or(kDefaultHeadlessFrames);
    for (long long i = 0; i < frames; ++i) world.Step();
    std::cout << "ran " << frames << " frames (" << world.clock().time << " s of game time)\n";
    return 0;
}

}  // namespace

int Run(const AppOptions& options) {
    switch (options.command) {
        case Command::Validate:
            std::cerr << "skyhand validate: not available in this build\n";
            return 1;
        case Command::Play:
            return RunHeadless(options);
    }
    return 0;
}

}  // namespace app
