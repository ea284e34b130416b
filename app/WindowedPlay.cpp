#include "app/WindowedPlay.h"

#include <iostream>

#include "app/GameSession.h"
#include "effects/BattleFeedback.h"
#include "effects/BattleSounds.h"
#include "platform/audio/Audio.h"
#include "platform/audio/MixerAudio.h"
#include "platform/backends/desktop/DesktopRunner.h"
#include "platform/log/Log.h"

namespace app {

WindowedPlay::WindowedPlay(GameSession& game, platform::desktop::DesktopRunner& desktop, bool sound)
    : game_(game), desktop_(desktop) {
    platform::World& world = game.world();
    if (sound) {
        std::string why;
        if (auto mixer = platform::MixerAudio::Open(game.assetsDir() / "Sounds", &why)) {
            world.Service<platform::Audio>().SetOutput(std::move(mixer));
        } else {
            platform::Log::Message("sound: " + why + "; playing without sound");
        }
    }
    sounds_ = std::make_unique<effects::BattleSounds>(world);
    feedback_ = std::make_unique<effects::BattleFeedback>(world);
}

WindowedPlay::~WindowedPlay() {
    feedback_.reset();
    sounds_.reset();
    game_.world().Service<platform::Audio>().SetOutput(nullptr);
}

// What stops the game is shown on the error panel, and told once on stderr and in the log.
template <class Work>
void WindowedPlay::Attempt(const Work& work) {
    try {
        work();
    } catch (const std::exception& e) {
        failed_ = true;
        std::cerr << "skyhand: " << e.what() << '\n';
        game_.LogToFile(e.what());
        desktop_.errorPanel().Show(e.what());
    }
}

void WindowedPlay::Start() {
    failed_ = false;
    Attempt([&] { game_.Start(); });
}

// In slow motion the world is stepped on some of the drawn frames only, each step the same 1/60 s.
long long WindowedPlay::Frame(long long maxSteps) {
    if (desktop_.TakeRetry())
        Start();
    if (desktop_.errorPanel().IsOpen())
        return 1;
    if (desktop_.Paused())
        return 0;
    long long taken = 0;
    for (steps_ += feedback_->PlaySpeed(); steps_ >= 1 && (maxSteps == 0 || taken < maxSteps); steps_ -= 1) {
        Attempt([&] { game_.Step(); });
        ++taken;
        if (failed_)
            break;
    }
    return taken;
}

}  // namespace app
