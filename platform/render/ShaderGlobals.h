#pragma once
// Values every material's shader can read, set by name (the scene's fog colour and band). A
// per-world service: ShaderGlobals::Current() or world.Service<ShaderGlobals>(). The desktop
// renderer uploads them each frame; headless keeps them for tests to read.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Math.h"

namespace platform {

class ShaderGlobals {
public:
    // The globals of the current world.
    static ShaderGlobals& Current();

    void SetGlobalColor(std::string_view name, const Color& value);
    void SetGlobalVector(std::string_view name, const Vector4& value);

    // A global never set reads as zero, as shaders see it (transparent black, (0, 0, 0, 0)).
    Color GetGlobalColor(std::string_view name) const;
    Vector4 GetGlobalVector(std::string_view name) const;
    std::optional<Color> FindGlobalColor(std::string_view name) const;
    std::optional<Vector4> FindGlobalVector(std::string_view name) const;

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return vectors_; }
    // Counts every set, so a renderer can tell that something changed since it last looked.
    std::uint64_t Revision() const { return revision_; }

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::uint64_t revision_ = 0;
};

}  // namespace platform
