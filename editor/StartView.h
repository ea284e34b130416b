#pragma once
// The camera the editor's window looks through: the Main scene's "Step View" (60 degrees down the
// level, 60 degrees of vertical field of view, at x 0 over the step's front edge at the step's
// camera height), so the designer sees a step as the player will. Whether a unit shows in that
// view is the level checks' to say (LevelChecks.h), from the Main scene's own camera.

namespace editor {

struct StartView {
    static constexpr float kPitchDegrees = 60;
    static constexpr float kFieldOfViewDegrees = 60;
};

}  // namespace editor
