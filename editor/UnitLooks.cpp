/*
 * Keeps a set of display objects in the world matched to the level's units. Update writes the
 * units out as text and, when it differs from the last one, destroys every look and builds them
 * all again, with Build copying the parts of each template. Templates and the hostage material are
 * read once and kept, failed reads included, so one UnitLooks does not notice a file that changes
 * later.
 */
#include "editor/UnitLooks.h"

#include <fstream>
#include <sstream>

#include "editor/LevelEditor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/scenes/SceneDescription.h"
#include "platform/scenes/SceneLoader.h"
#include "units/Character.h"

namespace editor {

namespace {

constexpr const char* kBody = "Body";  // the part a unit's Character colours
constexpr const char* kGameSettings = "Assets/Resources/GameSettings.asset";

// The first Character component decides; a template without one is not a hostage.
bool IsHostage(const platform::ObjectDescription& unit) {
    for (const platform::ComponentDescription& component : unit.components) {
        if (const auto* character = dynamic_cast<const Character*>(component.instance.get()))
            return character->IsHostage;
    }
    return false;
}

}  // namespace

const std::string& UnitLooks::HostageMaterial() {
    if (!hostageMaterial_) {
        // Set before the read, so that a failure is remembered as an empty name and the file is
        // not tried again.
        hostageMaterial_ = std::string();
        try {
            const platform::AssetFile settings = loader_.root().Resolve(kGameSettings);
            std::ifstream in(settings.file, std::ios::binary);
            // With exceptions turned off, bad or empty input gives a discarded value, which is not
            // an object and so leaves the name empty.
            const Json json = Json::parse(in, nullptr, false);
            if (json.is_object() && json.contains("HostageSettings") && json["HostageSettings"].is_object())
                hostageMaterial_ = json["HostageSettings"].value("Material", std::string());
        } catch (const std::exception&) {
            // No settings: the hostage keeps the hero's look.
        }
    }
    return *hostageMaterial_;
}

UnitLooks::UnitLooks(platform::World& world, platform::SceneLoader& loader)
    : world_(world), loader_(loader) {}

// Defined here because the header only declares SceneDescription, and deleting the kept templates
// needs the whole type.
UnitLooks::~UnitLooks() = default;

// Copies one part and then, by recursion, its children, with their local transforms and active
// state. A part with nothing to draw still gets an object, since its children are placed relative
// to it. Components other than mesh renderers and outlines are left behind.
void UnitLooks::Build(const platform::ObjectDescription& part, platform::GameObject& parent) {
    platform::GameObject& object = world_.ActiveScene()->CreateObject(part.name, &parent);
    object.transform().SetLocalPosition(part.position);
    object.transform().SetLocalRotation(part.rotation);
    object.transform().SetLocalScale(part.scale);
    object.SetActive(part.active);
    for (const platform::ComponentDescription& component : part.components) {
        if (const auto* look = dynamic_cast<const platform::MeshRenderer*>(component.instance.get())) {
            platform::MeshRenderer& renderer = object.AddComponent<platform::MeshRenderer>();
            renderer.mesh = look->mesh;
            renderer.SetMaterial(look->materialPath);
        } else if (const auto* outline = dynamic_cast<const platform::Outline*>(component.instance.get())) {
            platform::Outline& copy = object.AddComponent<platform::Outline>();
            copy.color = outline->color;
            copy.width = outline->width;
        }
    }
    for (const platform::ObjectDescription& child : part.children)
        Build(child, object);
}

void UnitLooks::Update(const LevelEditor& level) {
    const std::vector<UnitView> units = level.Units();
    // The text must name everything a look depends on. A new unit property that changes the look
    // has to be added here, or the old look stays on screen.
    std::ostringstream drawn;
    for (const UnitView& unit : units)
        drawn << unit.id << ' ' << unit.templateName << ' ' << unit.position.x << ' ' << unit.position.y
              << ' ' << unit.position.z << ' ' << unit.turn << '\n';
    if (drawn.str() == drawn_)
        return;
    drawn_ = drawn.str();
    for (platform::GameObject* look : looks_)
        world_.Destroy(*look);
    looks_.clear();
    for (const UnitView& unit : units) {
        const std::string path = "Assets/Templates/" + unit.templateName + ".skene";
        auto known = templates_.find(path);
        if (known == templates_.end()) {
            std::unique_ptr<platform::SceneDescription> read;
            try {
                read = loader_.Check(path);
            } catch (const std::exception&) {
            }
            // A failed read is stored as null, so the template is not read again at every change.
            known = templates_.emplace(path, std::move(read)).first;
        }
        if (!known->second || known->second->roots.empty())
            continue;
        // Only the first root is used, and its own components are not copied: the look's root
        // takes its place and turn from the unit, and Build starts at the template's children.
        const platform::ObjectDescription& description = known->second->roots.front();
        platform::GameObject& root = world_.ActiveScene()->CreateObject("Look of " + unit.id);
        root.transform().SetPosition(unit.position);
        root.transform().SetEulerAngles({0, unit.turn, 0});
        for (const platform::ObjectDescription& part : description.children)
            Build(part, root);
        // A hostage wears the hostage's look on its body while it waits, as in play.
        if (IsHostage(description) && !HostageMaterial().empty()) {
            // Runs after Build, so that it replaces the template's material. Only direct children
            // of the root are looked at, so the body part must be one of them.
            for (const auto& part : root.children()) {
                if (part->name == kBody)
                    if (auto* body = part->GetComponent<platform::MeshRenderer>())
                        body->SetMaterial(HostageMaterial());
            }
        }
        looks_.push_back(&root);
    }
}

}  // namespace editor
