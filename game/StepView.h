#pragma once
// Keeps the view on the step being fought. The game flow moves the main camera only up and
// down (each step's camera height); on the flat locations that alone cannot bring a step twenty
// units further down the field into view. This component sits on a virtual camera that takes
// over the main camera's view: it copies the main camera's x, height and rotation and glides its
// depth along with the current step (keeping the main camera's depth offset to the first step
// for every later step), so the game's own camera stays as the game flow sets it while the
// player sees the step. Rays from the screen (the hand) follow the view.

#include "platform/core/Component.h"

class StepView final : public platform::Component {
    SKYHAND_COMPONENT(StepView)

public:
    // Seconds the view takes to glide to a new step (the camera's own height tween takes 1 s).
    float glideSeconds = 1.0f;

    void Fields(platform::Archive& ar) override { ar("glideSeconds", glideSeconds); }

    void LateUpdate() override;

private:
    bool placed_ = false;
    float z_ = 0;
    float glideFrom_ = 0;
    float glideTo_ = 0;
    float glideTime_ = 0;
};
