#include "app/GameSession.h"

#include "app/Registration.h"
#include "platform/analytics_sdk/AnalyticsSdk.h"
#include "platform/application/Application.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/Prefs.h"
#include "platform/resources/Resources.h"
#include "platform/ui/ButtonPresses.h"

namespace app {

GameSession::GameSession(const SessionOptions& options)
    : dataDir_(platform::ResolveDataDirectory(options.dataDir)),
      stderrSink_(options.logMessagesToStderr),
      stderrScope_(stderrSink_) {
    platform::RequireWritableDirectory(dataDir_);
    fileSink_ = std::make_unique<platform::FileLogSink>((dataDir_ / "skyhand.log").string());
    fileScope_ = std::make_unique<platform::ScopedLogSink>(*fileSink_);
    platform::Prefs::Open(dataDir_);
    platform::AnalyticsSdk::Open(dataDir_);

    platform::Application::SetEditor(options.dev);
    platform::physics::LoadCurrentLayers(options.assetsDir / "layers.json");
    platform::Resources::SetRoot(platform::AssetRoot(options.assetsDir));
    RegisterAllComponents(registry_);
    world_ = std::make_unique<platform::World>();
    loader_ =
        std::make_unique<platform::SceneLoader>(*world_, registry_, platform::AssetRoot(options.assetsDir));
}

GameSession::~GameSession() {
    loader_.reset();  // the loader goes before its world
    world_.reset();
    platform::AnalyticsSdk::Close();
    platform::Prefs::Close();
}

void GameSession::Start() {
    loader_->LoadSingle("Loading");
}

void GameSession::FeedButtonsFromPointer() {
    if (feedingButtons_)
        return;
    feedingButtons_ = true;
    platform::World& world = *world_;
    world.Service<platform::PointerInput>();  // its hook reads the pointer first
    world.AddHook(platform::FramePhase::BeginFrame,
                  [&world] { world.Service<platform::UiPointer>().Feed(platform::Input::pointer()); });
}

}  // namespace app
