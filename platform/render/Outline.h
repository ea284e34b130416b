#pragma once
// A coloured outline drawn around the meshes of the object's hierarchy (units wear one). The
// game only switches it off (`SetEnabled(false)`, when a unit dies).

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

class Outline final : public Component {
    SKYHAND_COMPONENT(Outline)

public:
    Color color{1, 1, 1, 1};
    float width = 2;  // screen pixels

    void Fields(Archive& ar) override {
        ar("color", color);
        ar("width", width);
    }
};

}  // namespace platform
