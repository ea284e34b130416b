#pragma once
// A scene file read and checked, before anything is made in a World: what the scene loader
// builds from once the whole file (with its templates) has proved valid. Components are already
// made (unattached) with their fields read; references are checked and wait to be pointed at the
// objects once those exist.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/json/JsonValue.h"
#include "platform/math/Math.h"
#include "platform/scenes/FieldReader.h"

namespace platform {

struct ObjectDescription;

// Where a checked reference points: an object, its Transform, or one of its components.
struct ReferenceTarget {
    static constexpr int kObject = -1;
    static constexpr int kTransform = -2;
    const ObjectDescription* object = nullptr;  // nullptr: none
    int component = kObject;
};

struct ComponentDescription {
    std::string type;
    std::unique_ptr<Component> instance;  // fields read; owned here until the object is made
    Component* made = nullptr;            // the same component, once attached
    bool enabled = true;
    ReferenceTable references;
    std::vector<std::pair<std::string, ReferenceTarget>> resolved;  // field path -> target
};

struct ObjectDescription {
    std::string name;
    int layer = 0;
    bool active = true;
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;
    // The ids this object answers to, each in the scope of the file (or template copy) naming it.
    std::vector<std::pair<int, std::string>> ids;
};

struct SceneDescription {
    std::string name;         // the file name without ".skene"
    std::string projectPath;  // "Assets/Levels/Level_1.skene"
    std::vector<ObjectDescription> roots;
    std::vector<std::string> templates;  // project paths of the templates it placed
    std::size_t objectCount = 0;
};

}  // namespace platform
