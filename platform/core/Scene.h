#pragma once
// A loaded scene: a name, the project path it came from, and its root objects in file order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace platform {

class World;

class Scene {
public:
    Scene(std::string name, std::string path, World* world)
        : name_(std::move(name)), path_(std::move(path)), world_(world) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    World& world() const { return *world_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // A new object with a Transform, at the end of the roots or of `parent`'s children.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);

    // Every object, depth first in order (hidden ones too).
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;

    bool IsLoaded() const { return loaded_; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;

    std::unique_ptr<GameObject> Take(GameObject& root);
    void Adopt(std::unique_ptr<GameObject> root);

    std::string name_;
    std::string path_;
    World* world_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace platform
