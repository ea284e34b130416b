/*
 * Turns a scene's JSON into a tree of ObjectDescriptions in two stages: objects are expanded depth
 * first, with a fresh copy of a template wherever one is placed, and then references are resolved
 * over the finished tree. The scene file and each template copy have a scope, an index shared by
 * scopeFiles_, scopeIds_ and scopeObjects_, which keeps the ids of one copy apart from those of
 * another. ParseDocument resets this state for each parse, while loaded templates and layer names
 * stay and are reported by Sources(). The first problem found ends the parse with an AssetError.
 */
#include "platform/scenes/SceneParser.h"

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/json/AssetError.h"
#include "platform/json/SharedDocuments.h"
#include "platform/scenes/ReferenceWalk.h"

namespace platform {
namespace {

constexpr std::string_view kObjectType = "GameObject";

// An object's own fields; absent ones keep what the object has (a template's values).
struct ObjectFields {
    std::string id;
    std::string name;
    std::string templatePath;
    std::string layer;
    // The defaults from here down do not reach the description: ExpandObject copies such a value
    // only when its key is in the JSON, so an unwritten "active" cannot switch a template's
    // inactive root back on.
    bool active = true;
    Vector3 position{0, 0, 0};
    Vector3 rotationEuler{0, 0, 0};
    Vector3 scale{1, 1, 1};

    // The keys must match the ones ExpandObject looks up with Find, since that lookup decides
    // whether a value read here is used.
    void Fields(Archive& ar) {
        ar("id", id);
        ar("name", name);
        ar("template", templatePath);
        ar("layer", layer);
        ar("active", active);
        ar("position", position);
        ar("rotationEuler", rotationEuler);
        ar("scale", scale);
    }
};

[[noreturn]] void Fail(const std::string& file, const json::Value& at, const std::string& field,
                       const std::string& problem) {
    throw AssetError(file, at.position(), field, problem);
}

std::string Field(std::string_view name) {
    return std::string(kObjectType) + "." + std::string(name);
}

// Cuts at each '/' and keeps empty parts: "a//b" gives "a", "" and "b", and an empty text gives
// one empty part. The result therefore has a front and a back for Resolve to use.
std::vector<std::string> SplitReference(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        parts.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return parts;
        start = slash + 1;
    }
}

// `object` must be the one the target points at, because the component index is looked up in its
// list.
std::string Describe(const ReferenceTarget& target, const std::string& text,
                     const ObjectDescription& object) {
    if (target.component == ReferenceTarget::kObject)
        return "'" + text + "' is an object";
    if (target.component == ReferenceTarget::kTransform)
        return "'" + text + "' is a Transform";
    return "'" + text + "' is a " + object.components[static_cast<std::size_t>(target.component)].type;
}

}  // namespace

SceneParser::SceneParser(const AssetRoot& root, const ComponentRegistry& registry)
    : root_(root), registry_(registry) {}

SceneParser::~SceneParser() = default;

// Loads the names at the first object that sets a layer, so a scene that sets none does not have
// layers.json among its sources.
const LayerNames& SceneParser::Layers() {
    if (!layers_) {
        layers_ = std::make_unique<LayerNames>(LayerNames::Load(root_));
        // The source is recorded even when the file does not exist; its null document then stands
        // for "absent", which is also something the parse depended on.
        Source source{root_.directory() / "layers.json", root_.label() + "/layers.json", nullptr};
        std::error_code ec;
        if (std::filesystem::exists(source.file, ec))
            source.document = json::LoadShared(source.file, source.label);
        layerSource_ = std::move(source);
    }
    return *layers_;
}

std::vector<SceneParser::Source> SceneParser::Sources() const {
    std::vector<Source> sources;
    if (scene_)
        sources.push_back(*scene_);
    // Includes templates that CheckNesting loaded, since TemplateRoot fills the same two maps. A
    // key added to templates_ needs its entry in templateFiles_ too, or at() throws.
    for (const auto& [relative, document] : templates_) {
        const AssetFile& file = templateFiles_.at(relative);
        sources.push_back({file.file, file.label, document});
    }
    if (layerSource_)
        sources.push_back(*layerSource_);
    return sources;
}

std::unique_ptr<SceneDescription> SceneParser::Parse(const AssetFile& file) {
    const std::shared_ptr<const json::Document> doc = json::LoadShared(file.file, file.label);
    // Set before parsing, so Sources() can name the scene file even when ParseDocument throws.
    // ParseText leaves scene_ as it was.
    scene_ = Source{file.file, file.label, doc};
    return ParseDocument(*doc, file);
}

std::unique_ptr<SceneDescription> SceneParser::ParseText(std::string_view text, const AssetFile& file) {
    const json::Document doc = json::Document::Parse(text, file.label);
    return ParseDocument(doc, file);
}

// The pointers returned lead into `doc`, which must outlive them. Scenes and templates share this
// format, so both go through the same checks.
std::vector<const json::Value*> SceneParser::ObjectList(const json::Document& doc) {
    const json::Value& root = doc.root();
    if (!root.IsObject())
        Fail(doc.file(), root, "", "expected a scene: { \"objects\": [ ... ] }");
    // Unknown keys are looked for before the missing list, so { "object": [] } is reported as the
    // unknown field Scene.object and not as a scene without "objects".
    for (const json::Member& m : root.Members()) {
        if (m.key != "objects")
            throw AssetError(doc.file(), m.keyPosition, "Scene." + m.key,
                             "unknown field (known fields: objects)");
    }
    const json::Value* objects = root.Find("objects");
    if (objects == nullptr)
        Fail(doc.file(), root, "Scene.objects", "missing: a scene lists its objects in \"objects\": [ ... ]");
    if (!objects->IsArray())
        Fail(doc.file(), *objects, "Scene.objects",
             "expected a list [ ... ], found " + std::string(objects->KindName()));
    std::vector<const json::Value*> list;
    for (const json::Value& o : objects->Items())
        list.push_back(&o);
    return list;
}

std::unique_ptr<SceneDescription> SceneParser::ParseDocument(const json::Document& doc,
                                                             const AssetFile& file) {
    auto scene = std::make_unique<SceneDescription>();
    std::string name = file.file.filename().string();
    // The suffix is 6 characters long: "Main.skene" has 10 and is cut to the 4 of "Main". A file
    // called just ".skene" keeps its whole name.
    if (name.size() > 6 && name.ends_with(".skene"))
        name.resize(name.size() - 6);
    scene->name = name;
    scene->projectPath = file.projectPath;

    // A scene refused for its size is refused before a single object is built.
    CheckNesting(doc, file);
    objectCount_ = 0;
    placed_.clear();
    // The scene itself is the bottom entry of the stack, so a template that places this scene is
    // refused as a loop, and the depth test in ExpandTemplate counts from 1.
    templateStack_ = {file.relative};
    // Scope 0 is the scene file. scopeFiles_ and scopeIds_ must stay the same length, because
    // ExpandTemplate takes the size of the first as the index into both.
    scopeFiles_ = {doc.file()};
    scopeIds_.assign(1, {});
    for (const json::Value* object : ObjectList(doc))
        scene->roots.push_back(ExpandObject(*object, doc.file(), 0));
    scene->templates.assign(placed_.begin(), placed_.end());
    scene->objectCount = objectCount_;
    // Must wait until the tree is complete: resolved targets hold addresses of ObjectDescriptions,
    // and adding to a roots or children vector could still move those.
    ResolveReferences(*scene);
    return scene;
}

ObjectDescription SceneParser::ExpandObject(const json::Value& object, const std::string& file, int scope) {
    if (!object.IsObject())
        Fail(file, object, std::string(kObjectType),
             "expected an object { \"name\": ..., \"components\": [ ... ] }, found " +
                 std::string(object.KindName()));
    // A placement counts twice, once for the placing object and once for the template's root,
    // though the two become one description. Placing a template of a root and two children adds 1
    // + 3 = 4. ObjectExtent and Skim count the same way, and must, to refuse a scene at the same
    // object as this line.
    if (++objectCount_ > kMaxObjects)
        Fail(file, object, std::string(kObjectType), TooManyObjects());

    ObjectDescription desc;
    const json::Value* templateValue = object.Find("template");
    const bool isCopy = templateValue != nullptr;
    // The copy is the starting value, with its components, children and ids; what follows is laid
    // over it or appended to it.
    if (isCopy)
        desc = ExpandTemplate(*templateValue, file);

    ObjectFields fields;
    FieldReader::Options options;
    options.ignoredKeys = {"components", "children", "override"};
    FieldReader(object, file, std::string(kObjectType), std::move(options)).Read(fields);

    if (const json::Value* id = object.Find("id")) {
        // '/' separates the parts of a reference and "#self" is a reserved first part, so an id
        // containing the one or starting like the other could not be told apart in Resolve.
        if (fields.id.empty() || fields.id.find('/') != std::string::npos || fields.id.front() == '#')
            Fail(file, *id, Field("id"),
                 "an id is a non-empty name without '/' that does not start with '#'");
        auto& ids = scopeIds_[static_cast<std::size_t>(scope)];
        if (auto seen = ids.find(fields.id); seen != ids.end())
            Fail(file, *id, Field("id"),
                 "id '" + fields.id + "' is already used at line " + std::to_string(seen->second.line));
        ids.emplace(fields.id, id->position());
        // Appended, not replaced: a template root with id "door" placed as "door1" answers to
        // "door" in the copy's scope and to "door1" in the placing file's.
        desc.ids.emplace_back(scope, fields.id);
    }
    // A written name wins. Without one, a placement keeps the name its template gave, even if it
    // has an id of its own; a plain object takes its id, or "GameObject" when it has none.
    if (object.Find("name") != nullptr)
        desc.name = fields.name;
    else if (!isCopy)
        desc.name = fields.id.empty() ? std::string(kObjectType) : fields.id;
    if (const json::Value* layer = object.Find("layer")) {
        const auto index = Layers().Index(fields.layer);
        if (!index)
            Fail(file, *layer, Field("layer"),
                 "unknown layer '" + fields.layer + "' (layers: " + Layers().List() + ")");
        desc.layer = *index;
    }
    if (object.Find("active") != nullptr)
        desc.active = fields.active;
    if (object.Find("position") != nullptr)
        desc.position = fields.position;
    if (object.Find("rotationEuler") != nullptr)
        desc.rotation = math::Euler(fields.rotationEuler);
    if (object.Find("scale") != nullptr)
        desc.scale = fields.scale;

    // Comes before the object's own components are added, so an override can match only what the
    // template brought.
    if (const json::Value* overrides = object.Find("override")) {
        if (!isCopy)
            Fail(file, *overrides, Field("override"),
                 "only a placed template can be overridden (add \"template\")");
        ReadOverride(*overrides, file, scope, desc);
    }
    if (const json::Value* components = object.Find("components")) {
        if (!components->IsArray())
            Fail(file, *components, Field("components"),
                 "expected a list [ {\"type\": ...}, ... ], found " + std::string(components->KindName()));
        // New components go after the template's. The index in the error text counts the list in
        // this file: after a template with two components, the first one here is reported as
        // components[0] but sits at index 2.
        for (std::size_t i = 0; i < components->Items().size(); ++i)
            desc.components.push_back(ReadComponent(components->Items()[i], file, scope,
                                                    Field("components[" + std::to_string(i) + "]")));
    }
    if (const json::Value* children = object.Find("children")) {
        if (!children->IsArray())
            Fail(file, *children, Field("children"),
                 "expected a list of objects [ ... ], found " + std::string(children->KindName()));
        // Children are written in this file, so they keep its scope even when their parent is a
        // template copy.
        for (const json::Value& child : children->Items())
            desc.children.push_back(ExpandObject(child, file, scope));
    }
    return desc;
}

ObjectDescription SceneParser::ExpandTemplate(const json::Value& pathValue, const std::string& file) {
    if (!pathValue.IsString())
        Fail(file, pathValue, Field("template"),
             "expected a project path \"Assets/…/Name.skene\", found " + std::string(pathValue.KindName()));
    const std::string& path = pathValue.AsString();
    AssetFile found;
    try {
        // Thrown to be caught just below, so that a wrong suffix and a path that does not resolve
        // are both reported at the "template" value of the placing file.
        if (!path.ends_with(".skene"))
            throw AssetError(path, "a template is a scene file ending with '.skene'");
        found = root_.Resolve(path);
    } catch (const AssetError& e) {
        Fail(file, pathValue, Field("template"), "cannot place '" + path + "': " + e.problem());
    }
    // Only templates still being expanded count as a loop; the same template may be placed many
    // times side by side. Testing this before the depth reports a loop as a loop, not as deep
    // nesting.
    for (const std::string& open : templateStack_) {
        if (open == found.relative)
            Fail(file, pathValue, Field("template"), "'" + path + "' places itself");
    }
    // The stack holds the scene plus the open templates. Were the limit 2, the scene could place A
    // (size 1) and A could place B (size 2), but B placing C (size 3) would fail.
    if (static_cast<int>(templateStack_.size()) > kMaxTemplateDepth)
        Fail(file, pathValue, Field("template"), NestedTooDeep());

    // CheckNesting may have loaded the template already. When LoadShared throws, neither map gets
    // an entry.
    auto cached = templates_.find(found.relative);
    if (cached == templates_.end()) {
        cached = templates_.emplace(found.relative, json::LoadShared(found.file, found.label)).first;
        templateFiles_.emplace(found.relative, found);
    }
    const json::Document& doc = *cached->second;
    const auto roots = ObjectList(doc);
    if (roots.size() != 1)
        Fail(doc.file(), doc.root(), "Scene.objects",
             "a template holds exactly one root object, this file has " + std::to_string(roots.size()));
    placed_.insert(found.projectPath);

    // Each placement gets a new scope, not each file, so two copies of one template can both hold
    // the id "door".
    const int scope = static_cast<int>(scopeFiles_.size());
    scopeFiles_.push_back(doc.file());
    scopeIds_.emplace_back();
    templateStack_.push_back(found.relative);
    ObjectDescription copy = ExpandObject(*roots.front(), doc.file(), scope);
    // Skipped when the expansion throws; the next ParseDocument sets the stack anew.
    templateStack_.pop_back();
    // With neither name nor id the root is named after its file, "Door.skene" giving "Door". This
    // also replaces a name that the root took from a template it places itself. The placing object
    // can still set its own name afterwards.
    if (roots.front()->Find("name") == nullptr && roots.front()->Find("id") == nullptr) {
        std::string stem = found.file.filename().string();
        copy.name = stem.substr(0, stem.size() - 6);
    }
    return copy;
}

// Errors are located by `where` until the type name is known, and by the type name after that.
ComponentDescription SceneParser::ReadComponent(const json::Value& entry, const std::string& file, int scope,
                                                const std::string& where) {
    if (!entry.IsObject())
        Fail(file, entry, where,
             "expected a component { \"type\": \"...\", fields... }, found " + std::string(entry.KindName()));
    const json::Value* type = entry.Find("type");
    if (type == nullptr)
        Fail(file, entry, where, "missing \"type\": the component's type name");
    if (!type->IsString())
        Fail(file, *type, where + ".type",
             "expected a component type name, found " + std::string(type->KindName()));
    const std::string& typeName = type->AsString();
    // Tested before the registry is asked, so that the message can say where the transform is set
    // instead of calling the type unknown.
    if (typeName == "Transform")
        Fail(file, *type, typeName,
             "every object has one; set position, rotationEuler and scale on the object");

    ComponentDescription c;
    c.type = typeName;
    c.instance = registry_.Create(typeName);
    if (!c.instance)
        Fail(file, *type, typeName, "unknown component type");
    if (const json::Value* enabled = entry.Find("enabled")) {
        if (!enabled->IsBool())
            Fail(file, *enabled, typeName + ".enabled",
                 "expected true or false, found " + std::string(enabled->KindName()));
        c.enabled = enabled->AsBool();
    }
    FieldReader::Options options;
    options.ignoredKeys = {"type", "enabled"};
    // Targets may not exist yet, so references are collected as text in this table, together with
    // the scope of the file they stand in, for ResolveReferences to look up later.
    options.references = &c.references;
    options.scope = scope;
    FieldReader(entry, file, typeName, std::move(options)).Read(*c.instance);
    return c;
}

void SceneParser::ReadOverride(const json::Value& overrides, const std::string& file, int scope,
                               ObjectDescription& target) {
    if (!overrides.IsObject())
        Fail(file, overrides, Field("override"),
             "expected { \"ComponentType\": { field: value } }, found " + std::string(overrides.KindName()));
    for (const json::Member& m : overrides.Members()) {
        ComponentDescription* component = nullptr;
        // The first component of the type is taken; with two of the same type on the template's
        // root, the second cannot be reached from an override.
        for (ComponentDescription& c : target.components) {
            if (c.type == m.key) {
                component = &c;
                break;
            }
        }
        if (component == nullptr)
            throw AssetError(file, m.keyPosition, m.key,
                             "the template's root object has no such component to override");
        if (!m.value.IsObject())
            Fail(file, m.value, m.key, "expected { field: value }, found " + std::string(m.value.KindName()));
        if (const json::Value* enabled = m.value.Find("enabled")) {
            if (!enabled->IsBool())
                Fail(file, *enabled, m.key + ".enabled",
                     "expected true or false, found " + std::string(enabled->KindName()));
            component->enabled = enabled->AsBool();
        }
        FieldReader::Options options;
        options.ignoredKeys = {"enabled"};
        options.references = &component->references;
        // The scope is the placing file's, so an id written in an override is looked up among that
        // file's ids, while references the template wrote itself keep the scope of the copy.
        options.scope = scope;
        FieldReader(m.value, file, m.key, std::move(options)).Read(*component->instance);
    }
}

// Indexes the ids of the whole tree first, so a reference may name an object that comes later in
// the file.
void SceneParser::ResolveReferences(SceneDescription& scene) {
    scopeObjects_.assign(scopeFiles_.size(), {});
    std::function<void(const ObjectDescription&)> index = [&](const ObjectDescription& o) {
        for (const auto& [scope, id] : o.ids)
            scopeObjects_[static_cast<std::size_t>(scope)][id] = &o;
        for (const ObjectDescription& child : o.children)
            index(child);
    };
    for (const ObjectDescription& root : scene.roots)
        index(root);

    std::function<void(ObjectDescription&)> resolve = [&](ObjectDescription& o) {
        for (ComponentDescription& c : o.components) {
            if (c.references.empty())
                continue;
            VisitReferences(*c.instance, [&](const std::string& path, const RefField& ref) {
                // The paths given by VisitReferences must equal the ones the reader used as keys.
                // A field without an entry was not written in the JSON and gets nothing in
                // `resolved`.
                auto spec = c.references.find(path);
                if (spec == c.references.end())
                    return;
                ReferenceTarget target;
                // A reference written as empty is still recorded, with a null object, so
                // BuildScene assigns null to it.
                if (!spec->second.target.empty())
                    target = Resolve(spec->second, o, ref);
                c.resolved.emplace_back(path, target);
            });
        }
        for (ObjectDescription& child : o.children)
            resolve(child);
    };
    for (ObjectDescription& root : scene.roots)
        resolve(root);
}

// Reads a reference as an id or "#self", then child names, then optionally a component type:
// "door/Hinge/Transform" is the Transform of the child "Hinge" of the object with id "door".
// Errors point at the place where the reference was written, which may be in a template.
ReferenceTarget SceneParser::Resolve(const ReferenceSpec& spec, const ObjectDescription& owner,
                                     const RefField& ref) {
    const auto fail = [&](const std::string& problem) -> AssetError {
        return AssetError(spec.file, spec.position, spec.field, problem);
    };
    const std::vector<std::string> parts = SplitReference(spec.target);
    const ObjectDescription* object = nullptr;
    if (parts.front() == "#self") {
        object = &owner;
    } else {
        const auto& ids = scopeObjects_[static_cast<std::size_t>(spec.scope)];
        auto it = ids.find(parts.front());
        if (it == ids.end())
            throw fail("no object with id '" + parts.front() + "' in " +
                       scopeFiles_[static_cast<std::size_t>(spec.scope)]);
        object = it->second;
    }
    std::size_t childEnd = parts.size();
    std::string componentType;
    // A last part that names a registered type is taken as the component even if a child has that
    // name. A reference of one part is an id, whatever types exist.
    if (parts.size() > 1 && (parts.back() == "Transform" || registry_.Contains(parts.back()))) {
        componentType = parts.back();
        --childEnd;
    }
    std::string walked = parts.front();
    for (std::size_t i = 1; i < childEnd; ++i) {
        const ObjectDescription* next = nullptr;
        // Templates are already expanded, so a path can lead into a placed copy. Among children of
        // the same name the first is taken.
        for (const ObjectDescription& child : object->children) {
            if (child.name == parts[i]) {
                next = &child;
                break;
            }
        }
        if (next == nullptr)
            throw fail("'" + walked + "' has no child named '" + parts[i] + "'");
        object = next;
        walked += "/" + parts[i];
    }

    ReferenceTarget target{object, ReferenceTarget::kObject};
    // A stand-in with a Transform, to ask the reference whether it takes objects or Transforms.
    GameObject probe("", nullptr);
    Object* candidate = &probe;
    if (componentType == "Transform") {
        target.component = ReferenceTarget::kTransform;
        candidate = &probe.transform();
    } else if (!componentType.empty()) {
        // With several components of the type, the first is the target.
        for (std::size_t i = 0; i < object->components.size(); ++i) {
            if (object->components[i].type == componentType) {
                target.component = static_cast<int>(i);
                candidate = object->components[i].instance.get();
                break;
            }
        }
        // kObject is negative and so cannot be an index; finding it unchanged means the loop
        // matched nothing.
        if (target.component == ReferenceTarget::kObject)
            throw fail("'" + walked + "' has no " + componentType + " component");
    }
    const bool fits = ref.Assign(candidate);
    // The assignment served only as a type test. It is undone at once because `probe` dies when
    // this method returns; the real pointer is set by BuildScene.
    ref.Assign(nullptr);
    if (!fits) {
        std::string expected = "a " + std::string(ref.TargetTypeName());
        // The type name "object" alone would not explain the mismatch, so a second trial
        // assignment finds out whether leaving out the component type would help.
        if (ref.TargetTypeName() == "object")
            expected = ref.Assign(&probe) ? "an object (leave out the component type)"
                                          : "a component of another type";
        ref.Assign(nullptr);
        throw fail(Describe(target, spec.target, *object) + ", expected " + expected);
    }
    return target;
}

}  // namespace platform
