#pragma once
// The world's EffectLayer markers, drawn with the interface for a screen of `view.screenSize`
// window pixels: badges floating over world points and pointers at the screen's edge towards
// points off the screen.

namespace platform {
class World;
}

namespace platform::gl {

class FontAtlas;
class UiBatch;
struct RenderView;

void DrawEffectMarkers(World& world, const RenderView& view, UiBatch& batch, const FontAtlas& font);

}  // namespace platform::gl
