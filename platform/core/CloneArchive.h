#pragma once
// Copies a component's editor fields into another component of the same type, pointing
// references that lead into the copied hierarchy at their copies.

#include <unordered_map>

#include "platform/core/Component.h"

namespace platform {

using CloneMap = std::unordered_map<const Object*, Object*>;

void CopyFields(Component& from, Component& to, const CloneMap& remap);

}  // namespace platform
