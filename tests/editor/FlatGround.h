#pragma once
// A flat field for the editor's tests: a unit lands where it is put, anywhere with |x| <= 8.
// The checks still find the location's obstacles, which they read from its scene file.

#include <cmath>
#include <memory>

#include "editor/LevelEditor.h"
#include "editor/LevelGround.h"

namespace editor::testing {

class FlatGround final : public LevelGround {
public:
    std::optional<platform::Vector3> LandingPoint(float x, float z) override {
        if (std::abs(x) > 8 || z > 0 || z < -80)
            return std::nullopt;
        return platform::Vector3(x, 0, z);
    }
};

inline GroundMaker Flat() {
    return [](const std::string&) { return std::make_unique<FlatGround>(); };
}

}  // namespace editor::testing
