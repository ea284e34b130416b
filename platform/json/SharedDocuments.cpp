#include "platform/json/SharedDocuments.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/files/ContentFile.h"
#include "platform/files/FileStamp.h"
#include "platform/json/AssetError.h"

namespace platform::json {
namespace {

struct Kept {
    std::string text;
    std::shared_ptr<const Document> document;
    std::optional<FileStamp> stamp;  // taken before the read; only a settled one is trusted
};

// Far more than the game's data; a tool walking an unusual number of files starts over rather
// than keep them all.
constexpr std::size_t kMaxKept = 1024;

struct Store {
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, Kept> kept;  // (path, name) -> parsed text
};

Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

std::shared_ptr<const Document> LoadShared(const std::filesystem::path& path, const std::string& file) {
    Store& store = TheStore();
    auto key = std::make_pair(path.native(), file);
    // Taken before the read: a change after it shows as another stamp next time.
    std::optional<FileStamp> stamp = StampOf(path);
    if (stamp) {
        std::lock_guard lock(store.mutex);
        if (auto it = store.kept.find(key); it != store.kept.end() && it->second.stamp == stamp)
            return it->second.document;
    }
    const timespec readAt = ReadTime();
    std::string text;
    try {
        text = ReadContentFile(path);
    } catch (const ContentFileError& e) {
        throw AssetError(file, e.what());
    }
    const std::optional<FileStamp> trusted = stamp && Settled(*stamp, readAt) ? stamp : std::nullopt;
    {
        std::lock_guard lock(store.mutex);
        if (auto it = store.kept.find(key); it != store.kept.end() && it->second.text == text) {
            it->second.stamp = trusted;
            return it->second.document;
        }
    }
    auto document = std::make_shared<const Document>(Document::Parse(text, file));
    std::lock_guard lock(store.mutex);
    if (store.kept.size() >= kMaxKept)
        store.kept.clear();
    store.kept[std::move(key)] = Kept{std::move(text), document, trusted};
    return document;
}

void ForgetSharedDocuments() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.kept.clear();
}

}  // namespace platform::json
