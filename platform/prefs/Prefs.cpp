#include "platform/prefs/Prefs.h"

#include <memory>
#include <stdexcept>

namespace platform {
namespace {

std::unique_ptr<PrefsStore>& Current() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

}  // namespace

PrefsStore& Prefs::Open(const std::filesystem::path& dataDir) {
    // Close first: two connections of this process to one file would be pointless, and a failed
    // open must not leave the previous store looking current.
    Current().reset();
    Current() = PrefsStore::OpenFile(dataDir);
    return *Current();
}

PrefsStore& Prefs::OpenInMemory() {
    Current().reset();
    Current() = PrefsStore::OpenInMemory();
    return *Current();
}

PrefsStore& Prefs::Instance() {
    if (!Current())
        throw std::logic_error("the preference store is used before it was opened (Prefs::Open)");
    return *Current();
}

bool Prefs::IsOpen() {
    return Current() != nullptr;
}

void Prefs::Close() {
    Current().reset();
}

}  // namespace platform
