#pragma once
// A pointer script, as `--pointer-script` reads it, with its clock starting at the level's start.

#include <filesystem>
#include <memory>

#include "lab/players/PlayerModel.h"
#include "platform/input/PointerScript.h"

namespace lab {

class ScriptPlayer final : public PlayerModel {
public:
    explicit ScriptPlayer(const std::filesystem::path& file);

    platform::PointerState ReadFrame(platform::World& world, const platform::FrameClock& levelClock,
                                     const platform::PointerState& previous) override;

private:
    std::unique_ptr<platform::ScriptedPointer> pointer_;
};

}  // namespace lab
