#include "platform/scenes/ParsedScenes.h"

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/CloneArchive.h"
#include "platform/json/AssetError.h"
#include "platform/json/SharedDocuments.h"
#include "platform/scenes/SceneParser.h"

namespace platform {
namespace {

// Each object's place in ObjectsOf(scene): a copy's references are pointed by it.
using Places = std::unordered_map<const ObjectDescription*, std::size_t>;

struct Kept {
    std::unique_ptr<SceneDescription> scene;
    Places place;
    std::vector<SceneParser::Source> sources;
};

// Far more scenes than the game has; a tool reading an unusual number starts over rather than
// keep them all.
constexpr std::size_t kMaxKept = 256;

struct Store {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Kept>> kept;
};

// Never destroyed: the kept components are objects of the object table, which may be gone by
// the time statics are torn down at exit.
Store& TheStore() {
    static Store* store = new Store;
    return *store;
}

std::string KeyOf(const AssetRoot& root, const ComponentRegistry& registry, const AssetFile& file) {
    std::string key = root.directory().native();
    key += '\n';
    key += root.label();
    key += '\n';
    key += file.relative;
    key += '\n';
    key += registry.Signature();
    return key;
}

// Whether every file still reads as the text the scene was made from.
bool StillCurrent(const std::vector<SceneParser::Source>& sources) {
    for (const SceneParser::Source& source : sources) {
        if (source.document == nullptr) {
            std::error_code ec;
            if (std::filesystem::exists(source.file, ec))
                return false;
            continue;
        }
        try {
            if (json::LoadShared(source.file, source.label) != source.document)
                return false;
        } catch (const AssetError&) {
            return false;  // gone or unreadable: the parse reports it in its own words
        }
    }
    return true;
}

ObjectDescription CopyObject(const ObjectDescription& from, const ComponentRegistry& registry) {
    ObjectDescription to;
    to.name = from.name;
    to.layer = from.layer;
    to.active = from.active;
    to.position = from.position;
    to.rotation = from.rotation;
    to.scale = from.scale;
    to.ids = from.ids;
    to.components.reserve(from.components.size());
    for (const ComponentDescription& c : from.components) {
        ComponentDescription copy;
        copy.type = c.type;
        copy.instance = registry.Create(c.type);
        // The kept components are only read here; Fields() takes them non-const.
        CopyFields(*c.instance, *copy.instance, {});
        copy.enabled = c.enabled;
        copy.resolved = c.resolved;  // the references as written are the parse's own business
        to.components.push_back(std::move(copy));
    }
    to.children.reserve(from.children.size());
    for (const ObjectDescription& child : from.children)
        to.children.push_back(CopyObject(child, registry));
    return to;
}

// The objects of a scene in one fixed order (depth first, parents before children).
void ListObjects(const ObjectDescription& object, std::vector<const ObjectDescription*>& list) {
    list.push_back(&object);
    for (const ObjectDescription& child : object.children)
        ListObjects(child, list);
}

std::vector<const ObjectDescription*> ObjectsOf(const SceneDescription& scene) {
    std::vector<const ObjectDescription*> list;
    list.reserve(scene.objectCount);
    for (const ObjectDescription& root : scene.roots)
        ListObjects(root, list);
    return list;
}

Places PlacesOf(const SceneDescription& scene) {
    const std::vector<const ObjectDescription*> objects = ObjectsOf(scene);
    Places place;
    for (std::size_t i = 0; i < objects.size(); ++i)
        place.emplace(objects[i], i);
    return place;
}

void Repoint(ObjectDescription& object, const Places& place,
             const std::vector<const ObjectDescription*>& copies) {
    for (ComponentDescription& c : object.components) {
        for (auto& [field, target] : c.resolved) {
            if (target.object != nullptr)
                target.object = copies[place.at(target.object)];
        }
    }
    for (ObjectDescription& child : object.children)
        Repoint(child, place, copies);
}

std::unique_ptr<SceneDescription> CopyScene(const SceneDescription& from, const Places& place,
                                            const ComponentRegistry& registry) {
    auto to = std::make_unique<SceneDescription>();
    to->name = from.name;
    to->projectPath = from.projectPath;
    to->templates = from.templates;
    to->objectCount = from.objectCount;
    to->roots.reserve(from.roots.size());
    for (const ObjectDescription& root : from.roots)
        to->roots.push_back(CopyObject(root, registry));
    // Only now, with every list at its final size, do the copies' addresses stay put.
    const std::vector<const ObjectDescription*> copies = ObjectsOf(*to);
    for (ObjectDescription& root : to->roots)
        Repoint(root, place, copies);
    return to;
}

}  // namespace

std::unique_ptr<SceneDescription> ReadScene(const AssetRoot& root, const ComponentRegistry& registry,
                                            const AssetFile& file) {
    Store& store = TheStore();
    const std::string key = KeyOf(root, registry, file);
    std::shared_ptr<const Kept> kept;
    {
        std::lock_guard lock(store.mutex);
        if (auto it = store.kept.find(key); it != store.kept.end())
            kept = it->second;
    }
    if (kept && StillCurrent(kept->sources))
        return CopyScene(*kept->scene, kept->place, registry);

    SceneParser parser(root, registry);
    std::unique_ptr<SceneDescription> parsed = parser.Parse(file);
    // The caller builds from the parse itself, and later starts from a copy of it: a copy that
    // differed from a fresh read would show as a later start that plays differently.
    auto made = std::make_shared<Kept>();
    made->scene = CopyScene(*parsed, PlacesOf(*parsed), registry);
    made->place = PlacesOf(*made->scene);
    made->sources = parser.Sources();
    std::lock_guard lock(store.mutex);
    if (store.kept.size() >= kMaxKept)
        store.kept.clear();
    store.kept[key] = std::move(made);
    return parsed;
}

void ForgetParsedScenes() {
    {
        Store& store = TheStore();
        std::lock_guard lock(store.mutex);
        store.kept.clear();
    }
    json::ForgetSharedDocuments();
}

}  // namespace platform
