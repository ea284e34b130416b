#pragma once
// Hands a scene's height fog to the shaders: a colour and a start and end height, published as
// the global shader values "verticalFogColor" and "verticalFogParams" (x = start, y = end, z and
// w = 0) when the component is created. Nothing runs per frame: values changed later are
// published by the next Apply. With several in the open scenes the one created last wins.
//
// The defaults (transparent black, 0, 0) mean no fog: the shaders scale the fog by the colour's
// alpha.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace Frelk::Runtime::MeshUtility {

class VerticalFog final : public platform::Component {
    SKYHAND_COMPONENT(VerticalFog)

public:
    static constexpr std::string_view colorName = "verticalFogColor";
    static constexpr std::string_view paramsName = "verticalFogParams";

    // The designer's "Vertical fog" group.
    void Fields(platform::Archive& ar) override {
        ar("verticalFogColor", verticalFogColor);
        ar("verticalFogStart", verticalFogStart);
        ar("verticalFogEnd", verticalFogEnd);
    }
    void OnCreate() override { Apply(); }

    // Publishes the three values as they are; nothing reorders or checks them.
    void Apply();

private:
    platform::Color verticalFogColor{0, 0, 0, 0};
    float verticalFogStart = 0;
    float verticalFogEnd = 0;
};

}  // namespace Frelk::Runtime::MeshUtility
