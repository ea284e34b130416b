#pragma once
// The one preference store of the process, reached by the game through Prefs::Instance().
//
// The application opens it once at start-up, before any scene: Prefs::Open(dataDir). Tests use
// Prefs::OpenInMemory(). Everything runs on the main thread; nothing here takes a lock.

#include <filesystem>

#include "platform/prefs/PrefsStore.h"

namespace platform {

class Prefs {
public:
    // Opens dataDir/prefs.sqlite3 as the process's store, closing any store opened before.
    static PrefsStore& Open(const std::filesystem::path& dataDir);
    // Makes a fresh, empty in-memory store the process's store.
    static PrefsStore& OpenInMemory();
    // The open store. Throws std::logic_error when none is open: reaching the store before start-up
    // opened it is a programming error, and silently using a throw-away store would lose progress.
    static PrefsStore& Instance();
    static bool IsOpen();
    static void Close();
};

}  // namespace platform
