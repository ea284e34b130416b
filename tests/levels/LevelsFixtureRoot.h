#pragma once
// The small assets folder the level tests load scenes and settings from.

#include "platform/scenes/AssetRoot.h"

inline platform::AssetRoot LevelsFixtureRoot() {
    return platform::AssetRoot(SKYHAND_SOURCE_DIR "/tests/levels/fixtures", "tests/levels/fixtures");
}
