/*
 * Stores colours and vectors in two separate maps, so one name can hold a value of each kind.
 * Setters write through Put and then raise the revision. The Get methods build on the Find
 * methods, which tell an unset name from one set to zero.
 */
#include "platform/render/ShaderGlobals.h"

#include "platform/core/World.h"

namespace platform {
namespace {

template <class Map, class T>
void Put(Map& map, std::string_view name, const T& value) {
    if (auto it = map.find(name); it != map.end())
        it->second = value;
    else
        map.emplace(std::string(name), value);
}

}  // namespace

ShaderGlobals& ShaderGlobals::Current() {
    return World::Current().Service<ShaderGlobals>();
}

void ShaderGlobals::SetGlobalColor(std::string_view name, const Color& value) {
    Put(colors_, name, value);
    // Raised even when the value is unchanged, so a new revision means a set took place, not that
    // a value differs.
    ++revision_;
}

void ShaderGlobals::SetGlobalVector(std::string_view name, const Vector4& value) {
    Put(vectors_, name, value);
    ++revision_;
}

std::optional<Color> ShaderGlobals::FindGlobalColor(std::string_view name) const {
    auto it = colors_.find(name);
    return it != colors_.end() ? std::optional<Color>(it->second) : std::nullopt;
}

std::optional<Vector4> ShaderGlobals::FindGlobalVector(std::string_view name) const {
    auto it = vectors_.find(name);
    return it != vectors_.end() ? std::optional<Vector4>(it->second) : std::nullopt;
}

Color ShaderGlobals::GetGlobalColor(std::string_view name) const {
    return FindGlobalColor(name).value_or(Color{0, 0, 0, 0});
}

Vector4 ShaderGlobals::GetGlobalVector(std::string_view name) const {
    return FindGlobalVector(name).value_or(Vector4(0));
}

}  // namespace platform
