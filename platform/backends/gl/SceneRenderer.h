#pragma once
// Draws the open scenes' mesh renderers: each shown MeshRenderer's primitive in the "_BaseColor"
// of its material (its own instance when it has one), lit by one sun and a sky/ground ambient,
// in the vertical fog of the "verticalFogColor" / "verticalFogParams" shader globals; outlines
// round the meshes under an enabled Outline; soft contact shadows on the ground under every shown
// object that carries an Outline (the units); transparent materials after the opaque ones, far to
// near. Animators' procedural motion moves the meshes under them.

#include <array>
#include <memory>

#include "platform/backends/gl/GlMesh.h"
#include "platform/backends/gl/GlProgram.h"
#include "platform/backends/gl/PixelSize.h"
#include "platform/backends/gl/RenderView.h"

namespace platform {
class World;
class MeshRenderer;
}  // namespace platform

namespace platform::gl {

class ProceduralMotion;

struct SceneLighting {
    Vector3 towardsSun = math::Normalized(Vector3(0.35f, 1.0f, 0.45f));
    Vector3 sunColor{0.62f, 0.60f, 0.56f};
    Vector3 skyAmbient{0.46f, 0.48f, 0.52f};
    Vector3 groundAmbient{0.30f, 0.28f, 0.27f};
    float shadowStrength = 0.45f;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();

    SceneLighting lighting;

    // Draws into the bound framebuffer of `framebuffer` pixels; `pixelScale` is framebuffer pixels
    // per window pixel (outline widths are in window pixels).
    void Draw(World& world, const RenderView& view, PixelSize framebuffer, float pixelScale,
              const ProceduralMotion& motion);

private:
    struct Drawable;
    void DrawSurface(const Drawable& d);
    void DrawOutline(const Drawable& d, const RenderView& view, PixelSize framebuffer, float pixelScale);
    void DrawShadows(World& world, const RenderView& view);

    std::unique_ptr<GlProgram> surface_;
    std::unique_ptr<GlProgram> outline_;
    std::unique_ptr<GlProgram> blob_;
    std::array<std::unique_ptr<GlMesh>, 5> primitives_;
    std::unique_ptr<GlMesh> quad_;
};

}  // namespace platform::gl
