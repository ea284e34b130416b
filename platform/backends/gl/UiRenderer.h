#pragma once
// Draws the shown interface elements of the open scenes into a UiBatch: text labels, images
// (the filled part of the rectangle, so a health bar's fill shrinks from the right) and buttons.
//
// Screen-space elements are drawn by canvas sorting order, then query order (what ButtonAt
// treats as on top). World-space canvases (health bars over units) are drawn first, far to near,
// facing the screen: the canvas object's position is projected through the camera and its
// canvas pixels are `worldUnitsPerPixel` scene units at that depth, so a bar shrinks with
// distance but never turns edge-on.

namespace platform {
class World;
}

namespace platform::gl {

class FontAtlas;
class UiBatch;
struct RenderView;

// Into `batch`, begun for the screen the world's layout uses. `view` is none without a camera
// (world-space elements are then left out).
void DrawInterface(World& world, const RenderView* view, UiBatch& batch, const FontAtlas& font);

}  // namespace platform::gl
