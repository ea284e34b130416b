/*
 * Brings up one run of the game in a fixed order: folders are resolved and checked, the log opens,
 * then the stores, the asset root and the component table, and last the world with its scene
 * loader. To play, a caller uses Start() and then Step() for each frame. An error that ends a task
 * in the world is kept as text in `fault_` by a handler, and Step() turns it into a GameFault.
 */
#include "app/GameSession.h"

#include <unistd.h>

#include "app/CommandLine.h"
#include "app/DataFolders.h"
#include "app/Registration.h"
#include "platform/analytics_sdk/AnalyticsSdk.h"
#include "platform/application/Application.h"
#include "platform/core/ErrorText.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/resources/Resources.h"
#include "platform/ui/ButtonPresses.h"

namespace app {

GameSession::GameSession(const SessionOptions& options)
    : GameSession(options, ResolvePlayerFolders(options.dataDir, options.assetsDir)) {}

GameSession::GameSession(const SessionOptions& options, const PlayerFolders& folders)
    : dataDir_(folders.data),
      assetsDir_(options.assetsDir),
      stderrSink_(options.logMessagesToStderr),
      stderrScope_(stderrSink_) {
    platform::RequireWritableDirectory(dataDir_);
    // Checked before anything is opened: a FIFO in place of one of them would block the game.
    platform::RequireRegularFileOrAbsent(folders.log / "skyhand.log");
    for (const char* name : {"analytics.jsonl", "prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm"})
        platform::RequireRegularFileOrAbsent(dataDir_ / name);
    fileSink_ = std::make_unique<platform::FileLogSink>((folders.log / "skyhand.log").string());
    // Where one run ends and the next begins, in a log that many runs append to.
    fileSink_->Write(platform::LogLevel::Message, std::string("---- skyhand ") + kVersion + " started, pid " +
                                                      std::to_string(::getpid()) + ", data in " +
                                                      dataDir_.string());
    // The notes come from resolving the folders, which ran before there was a log, so they are
    // written only now.
    for (const std::string& note : folders.notes)
        fileSink_->Write(platform::LogLevel::Message, note);
    fileScope_ = std::make_unique<platform::ScopedLogSink>(*fileSink_);
    platform::Prefs::Open(dataDir_);
    platform::AnalyticsSdk::Open(dataDir_);

    platform::Application::SetEditor(options.dev);
    platform::physics::LoadCurrentLayers(options.assetsDir / "layers.json");
    platform::Resources::SetRoot(platform::AssetRoot(options.assetsDir));
    RegisterAllComponents(registry_);
    world_ = std::make_unique<platform::World>();
    world_->Service<platform::MaterialLibrary>().SetAssetsRoot(options.assetsDir);
    // The handler reaches `fault_` through `this`; a session cannot be copied, so the pointer
    // holds for as long as the world lives.
    world_->tasks().SetUnhandledErrorHandler([this](std::exception_ptr error) {
        // Only the first: what follows from it (a load that never completes) says nothing new.
        if (!fault_)
            fault_ = platform::DescribeError(error);
    });
    loader_ =
        std::make_unique<platform::SceneLoader>(*world_, registry_, platform::AssetRoot(options.assetsDir));
}

// `fault_` is declared after `world_` and would be destroyed before it. Resetting the world by
// hand keeps `fault_` alive for a handler that runs during teardown, and the stores close only
// after the world is gone.
GameSession::~GameSession() {
    loader_.reset();  // the loader goes before its world
    world_.reset();
    platform::AnalyticsSdk::Close();
    platform::Prefs::Close();
}

void GameSession::Start() {
    fault_.reset();
    loader_->LoadSingle("Loading");
}

// The throw does not clear `fault_`: a later Step() runs its frame and throws the same text again,
// until Start() resets it.
void GameSession::Step() {
    world_->Step();
    if (fault_)
        throw GameFault(*fault_);
}

void GameSession::LogToFile(const std::string& line) {
    if (fileSink_)
        fileSink_->Write(platform::LogLevel::Warning, line);
}

void GameSession::FeedButtonsFromPointer() {
    if (feedingButtons_)
        return;
    // A second hook would feed the same pointer state to the buttons twice in one frame.
    feedingButtons_ = true;
    platform::World& world = *world_;
    world.Service<platform::PointerInput>();  // its hook reads the pointer first
    world.AddHook(platform::FramePhase::BeginFrame,
                  [&world] { world.Service<platform::UiPointer>().Feed(platform::Input::pointer()); });
}

}  // namespace app
