#pragma once
// Reads a .skene file, with every template it places, into a checked SceneDescription. Nothing is
// made in a World here, so a bad file never leaves half a scene: the first problem found stops
// the parse with one AssetError naming file, line, column and field.
//
// File shape (see docs/scene-format.md):
//   { "objects": [ { "id": "hero_1", "name": "Hero", "layer": "Unit", "active": true,
//                    "position": [x, y, z], "rotationEuler": [x, y, z], "scale": [x, y, z],
//                    "components": [ { "type": "Character", "maxHealth": 140 } ],
//                    "children": [ ... ] },
//                  { "id": "hero_2", "template": "Assets/Templates/Hero.skene",
//                    "position": [2, 0, 0],
//                    "override": { "Character": { "maxHealth": 90 } } } ] }
//
// References: {"ref": "<id>[/<child name>...][/<ComponentType>]"}, with "#self" for the object
// holding the field. Ids are unique within a file; every copy of a template has ids of its own,
// reached from the placing file through the placement's id and child names.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/json/JsonDocument.h"
#include "platform/scenes/AssetRoot.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/LayerNames.h"
#include "platform/scenes/SceneDescription.h"

namespace platform {

class SceneParser {
public:
    static constexpr int kMaxTemplateDepth = 16;
    static constexpr std::size_t kMaxObjects = 100000;

    SceneParser(const AssetRoot& root, const ComponentRegistry& registry);
    ~SceneParser();

    // A file the last parse read, with the document it read; a null document: a file the parse
    // looked for and did without (no layer names).
    struct Source {
        std::filesystem::path file;
        std::string label;
        std::shared_ptr<const json::Document> document;
    };

    std::unique_ptr<SceneDescription> Parse(const AssetFile& file);
    // The same from text already in memory; `file` names it and gives its scene name.
    std::unique_ptr<SceneDescription> ParseText(std::string_view text, const AssetFile& file);
    // Every file the last Parse read (the scene, each template it placed or measured, the layer
    // names when a layer was named): what its description depends on.
    std::vector<Source> Sources() const;

private:
    struct Context;
    // What a template's copy makes: objects (counted to kMaxObjects + 1) and how deep the
    // placements inside it nest (to kMaxTemplateDepth + 1); not known when something in it is for
    // the parse to judge (SceneNesting.cpp).
    struct Extent {
        std::size_t objects;
        int depth;
        bool known;
    };

    std::unique_ptr<SceneDescription> ParseDocument(const json::Document& doc, const AssetFile& file);
    const json::Value& SingleRoot(const json::Document& doc);
    std::vector<const json::Value*> ObjectList(const json::Document& doc);
    ObjectDescription ExpandObject(const json::Value& object, const std::string& file, int scope);
    ObjectDescription ExpandTemplate(const json::Value& pathValue, const std::string& file);
    ComponentDescription ReadComponent(const json::Value& entry, const std::string& file, int scope,
                                       const std::string& where);
    void ReadOverride(const json::Value& overrides, const std::string& file, int scope,
                      ObjectDescription& target);
    void ResolveReferences(SceneDescription& scene);
    ReferenceTarget Resolve(const ReferenceSpec& spec, const ObjectDescription& owner, const RefField& ref);
    const LayerNames& Layers();

    // Throws the error the parse would throw for templates nested too deep or too many objects,
    // without expanding anything that fits (SceneNesting.cpp).
    void CheckNesting(const json::Document& doc, const AssetFile& file);
    void Skim(const json::Value& object, const std::string& file, std::size_t& objects,
              std::vector<std::string>& stack);
    Extent ObjectExtent(const json::Value& object);
    Extent TemplateExtent(const AssetFile& found);
    std::optional<AssetFile> PlacedTemplate(const json::Value& pathValue) const;
    const json::Value* TemplateRoot(const AssetFile& found);
    static std::string TooManyObjects();
    static std::string NestedTooDeep();

    const AssetRoot& root_;
    const ComponentRegistry& registry_;
    std::unique_ptr<LayerNames> layers_;
    std::map<std::string, std::shared_ptr<const json::Document>> templates_;  // by relative path
    std::map<std::string, AssetFile> templateFiles_;                          // by relative path
    std::optional<Source> scene_;
    std::optional<Source> layerSource_;
    std::vector<std::string> templateStack_;
    std::vector<std::string> scopeFiles_;  // scope -> file label
    std::vector<std::map<std::string, json::Position, std::less<>>> scopeIds_;
    std::vector<std::unordered_map<std::string, const ObjectDescription*>> scopeObjects_;
    std::set<std::string> placed_;
    std::size_t objectCount_ = 0;
    std::map<std::string, Extent> extents_;  // by relative path
};

}  // namespace platform
