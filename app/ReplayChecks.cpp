#include "app/ReplayChecks.h"

#include "game/GameRoot.h"
#include "platform/core/World.h"
#include "tools/checks/BattlefieldChecks.h"

namespace app {
namespace {

ReplayChecksFactory& Installed() {
    static ReplayChecksFactory factory;
    return factory;
}

// Checked while a level runs, as the play lab checks it: before its game root starts the navmesh
// is not built yet.
class BattlefieldReplayChecks final : public ReplayChecks {
public:
    explicit BattlefieldReplayChecks(platform::World& world) : world_(world), checks_(world) {}

    std::vector<std::string> AfterFrame() override {
        const GameRoot* root = world_.FindFirstObjectOfType<GameRoot>();
        if (root == nullptr || !root->stateMachine)
            return {};
        return checks_.AfterFrame();
    }

private:
    platform::World& world_;
    BattlefieldChecks checks_;
};

}  // namespace

void SetReplayChecks(ReplayChecksFactory factory) {
    Installed() = std::move(factory);
}

std::unique_ptr<ReplayChecks> MakeReplayChecks(platform::World& world, double maxSeconds) {
    if (Installed())
        return Installed()(world, maxSeconds);
    return std::make_unique<BattlefieldReplayChecks>(world);
}

}  // namespace app
