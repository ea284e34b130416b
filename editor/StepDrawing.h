#pragma once
// The steps drawn over the field in the editor's window: each step's area in a tint of its own
// with its number (the step in view brighter), its front edge, its landing row, the limits of the
// view it starts with, and the march to it from the step before (StepPreview.h): the exit point,
// the path of each hero with an arrow at its end and a dot walking it, and the point each hero
// starts the step from. A path that does not reach its point is red. Desktop only.

#include <vector>

#include "editor/StepPreview.h"

namespace platform::desktop {
class DebugDraw;
}

namespace editor {

class LevelChecks;
class LevelEditor;

void DrawSteps(platform::desktop::DebugDraw& draw, LevelEditor& level, const LevelChecks& checks,
               const std::vector<MarchPreview>& marches, int viewStep, float seconds);

}  // namespace editor
