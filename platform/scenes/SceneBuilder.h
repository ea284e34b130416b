#pragma once
// Makes the objects of a checked SceneDescription in a Scene and points their references at
// each other. OnCreate is left to the caller (World::CallOnCreate), which may first build other
// scenes that load together with this one.

#include <vector>

#include "platform/core/Scene.h"
#include "platform/scenes/SceneDescription.h"

namespace platform {

// Moves the description's components into the new objects; returns the roots made, in order.
std::vector<GameObject*> BuildScene(SceneDescription& description, Scene& scene);

}  // namespace platform
