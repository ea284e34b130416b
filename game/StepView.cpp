/*
 * Each LateUpdate turns the current step into a target depth and glides the view's own z there,
 * then copies the rest of the pose from the main camera.
 */
#include "game/StepView.h"

#include <algorithm>

#include "game/GameRoot.h"
#include "levels/LevelBuilder.h"
#include "platform/camera/Camera.h"

void StepView::LateUpdate() {
    const LevelData* level = LevelBuilder::CurrentLevelData();
    platform::Camera* camera = platform::Camera::main();
    GameRoot* root = world().FindFirstObjectOfType<GameRoot>();
    if (level == nullptr || camera == nullptr || root == nullptr || level->stepData.empty())
        return;
    // After the last step the flow's index equals the step count; the clamp holds the view on the
    // last step.
    const int step = std::clamp(root->CurrentStep(), 0, static_cast<int>(level->stepData.size()) - 1);
    const platform::Transform& main = camera->transform();
    const float target =
        main.position().z + level->stepData[static_cast<std::size_t>(step)].z - level->stepData.front().z;

    if (!placed_) {
        placed_ = true;
        z_ = glideFrom_ = glideTo_ = target;
    } else if (target != glideTo_) {
        // Starting from z_, not the old target, keeps a change in mid-glide from making the view
        // jump.
        glideFrom_ = z_;
        glideTo_ = target;
        glideTime_ = 0;
    }
    if (z_ != glideTo_) {
        glideTime_ += platform::Time::deltaTime();
        z_ = glideSeconds > 0 ? platform::math::Lerp(glideFrom_, glideTo_, glideTime_ / glideSeconds)
                              : glideTo_;
    }
    const platform::Vector3 p = main.position();
    transform().SetPosition({p.x, p.y, z_});
    transform().SetRotation(main.rotation());
}
