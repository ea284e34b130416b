/*
 * Builds one scripted pointer from the file and forwards each frame's clock and previous state to
 * it. World points become screen points through the main camera when the pointer asks, not at
 * load.
 */
#include "lab/players/ScriptPlayer.h"

#include "platform/camera/Camera.h"

namespace lab {

ScriptPlayer::ScriptPlayer(const std::filesystem::path& file)
    : pointer_(std::make_unique<platform::ScriptedPointer>(
          platform::PointerScript::Load(file),
          [](const platform::Vector3& p) { return platform::Camera::MainWorldToScreen(p); })) {}

platform::PointerState ScriptPlayer::ReadFrame(platform::World&, const platform::FrameClock& levelClock,
                                               const platform::PointerState& previous) {
    return pointer_->ReadFrame(levelClock, previous);
}

}  // namespace lab
