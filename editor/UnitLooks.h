#pragma once
// The level's units drawn as the game draws them: each unit template's own meshes and materials,
// at the unit's place and facing, in the editor's world. Only the look is made (no character, no
// collider, nothing that moves or fights), so the field stays still while the designer works.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class GameObject;
class SceneLoader;
class World;
struct ObjectDescription;
struct SceneDescription;
}  // namespace platform

namespace editor {

class LevelEditor;

class UnitLooks {
public:
    // `loader` reads the unit templates (the editor's world's own loader).
    UnitLooks(platform::World& world, platform::SceneLoader& loader);
    ~UnitLooks();

    // Makes the looks again when the units changed since the last call. A template that cannot
    // be read gets no look (its unit is still drawn as a ring, and the level checks say why).
    void Update(const LevelEditor& level);

private:
    void Build(const platform::ObjectDescription& part, platform::GameObject& parent);
    // The material a waiting hostage's body wears (the game's settings), read once.
    const std::string& HostageMaterial();

    platform::World& world_;
    platform::SceneLoader& loader_;
    std::map<std::string, std::unique_ptr<platform::SceneDescription>> templates_;
    std::vector<platform::GameObject*> looks_;
    std::string drawn_;  // the units the looks show, as text
    std::optional<std::string> hostageMaterial_;
};

}  // namespace editor
