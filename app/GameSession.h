#pragma once
// Everything one run of the game needs, set up in order and torn down in reverse: the data
// directory with the progress store and analytics, the log file (DataFolders.h says where); the layer table
// and the built-in resources; the World with every component type registered and its scene loader.

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/DataFolders.h"
#include "platform/core/World.h"
#include "platform/log/LogSinks.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/SceneLoader.h"

namespace app {

// The game cannot go on: a routine the game flow waits on (loading a level, saving a win, the
// step march) ended with an error. The text says what failed.
class GameFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SessionOptions {
    std::optional<std::filesystem::path> dataDir;  // none: the default data directory
    std::filesystem::path assetsDir = "assets";
    bool dev = false;
    bool logMessagesToStderr = false;
};

class GameSession {
public:
    // Throws with a message naming the directory when the data directory cannot be used.
    explicit GameSession(const SessionOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& assetsDir() const { return assetsDir_; }
    platform::World& world() { return *world_; }
    platform::SceneLoader& loader() { return *loader_; }

    // Loads the "Loading" scene, which picks the level from the stored progress.
    void Start();

    // One frame of the world. Throws GameFault when an error ended a task of the game during it:
    // every task of the game is one the game flow waits on, so the flow would wait for ever.
    void Step();
    // The first task error since the last Start(), if any.
    const std::optional<std::string>& fault() const { return fault_; }

    // Writes a line to the log file only (the caller tells the player on its own terms).
    void LogToFile(const std::string& line);

    // Without a window, presses of the pointer reach the interface's buttons through this (the
    // desktop backend does it for its window). Calling it again changes nothing.
    void FeedButtonsFromPointer();

private:
    GameSession(const SessionOptions& options, const PlayerFolders& folders);

    std::filesystem::path dataDir_;
    std::filesystem::path assetsDir_;
    platform::StderrLogSink stderrSink_;
    platform::ScopedLogSink stderrScope_;
    std::unique_ptr<platform::FileLogSink> fileSink_;
    std::unique_ptr<platform::ScopedLogSink> fileScope_;
    platform::ComponentRegistry registry_;
    std::unique_ptr<platform::World> world_;
    std::unique_ptr<platform::SceneLoader> loader_;
    bool feedingButtons_ = false;
    std::optional<std::string> fault_;
};

}  // namespace app
