#pragma once
// What every suite that builds its own battlefield starts from: the log captured (tests read the
// game's exact lines from it, and nothing reaches stderr), then a world. A fixture derives from it
// before anything it keeps in the world, so the world goes after them and the capture goes last:
// whatever components say while they are destroyed is still captured.
//
//     struct UnitFixture : ::testing::Test, test_support::TestContext {
//         Scene& scene = world.CreateScene("Battlefield");
//     };

#include "platform/core/World.h"
#include "platform/log/CaptureLogSink.h"
#include "platform/log/Log.h"

namespace test_support {

struct TestContext {
    platform::CaptureLogSink log;
    platform::ScopedLogSink logScope{log};
    platform::World world;
};

}  // namespace test_support
