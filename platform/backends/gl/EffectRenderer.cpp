/*
 * Draws the rings and glows of the world's EffectLayer as blended quads that the fragment shader
 * rounds into soft discs. AddQuad writes the vertices into vertices_, which is cleared and
 * refilled for each of up to three draws through the same program and stream buffer. The draws go
 * from ground rings to rings on top to glows, each with its own depth or blend state. Draw changes
 * global OpenGL state and sets it to fixed values at the end.
 */
#include "platform/backends/gl/EffectRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/render/EffectLayer.h"

namespace platform::gl {
namespace {

// The inputs must match the 3, 4 and 4 floats given to GlStreamBuffer and the order in which
// AddQuad writes them.
const char* const kEffectVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aShape;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec4 vShape;
void main() {
    vColor = aColor;
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// vShape: xy = the point on the unit disc, z = inner radius, w = soft edge (both of radius 1).
const char* const kEffectFragment = R"(in vec4 vColor;
in vec4 vShape;
out vec4 fragColor;
void main() {
    float r = length(vShape.xy);
    float soft = max(vShape.w, 0.02);
    float outer = 1.0 - smoothstep(1.0 - soft, 1.0, r);
    float inner = vShape.z > 0.0 ? smoothstep(vShape.z - soft, vShape.z, r) : 1.0;
    float a = vColor.a * outer * inner;
    if (a <= 0.002)
        discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Two triangles that make up a square. Each corner is also the point on the unit disc handed to
// the shader.
const Vector2 kCorners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};

// Adds 6 vertices of 11 floats. The axes reach from the centre to the disc's rim, so their length
// is the radius. The square's corners lie at about 1.41 on the unit disc, where the shader's alpha
// is 0 and the pixel is discarded.
void AddQuad(std::vector<float>& out, const Vector3& centre, const Vector3& axisA, const Vector3& axisB,
             const Color& color, float inner, float softness) {
    for (const Vector2& c : kCorners) {
        const Vector3 p = centre + axisA * c.x + axisB * c.y;
        out.insert(out.end(), {p.x, p.y, p.z, color.r, color.g, color.b, color.a, c.x, c.y, inner, softness});
    }
}

}  // namespace

EffectRenderer::EffectRenderer()
    : program_(std::make_unique<GlProgram>("effects", kEffectVertex, kEffectFragment)),
      buffer_(std::make_unique<GlStreamBuffer>(std::initializer_list<int>{3, 4, 4})) {}

EffectRenderer::~EffectRenderer() = default;

void EffectRenderer::Draw(World& world, const RenderView& view) {
    const EffectLayer* layer = world.FindService<EffectLayer>();
    if (layer == nullptr || (layer->rings.empty() && layer->glows.empty()))
        return;
    // The quads are flat and have to show whichever way they face.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Without this, the quads would write depth and could hide what is drawn behind them later.
    glDepthMask(GL_FALSE);
    program_->Use();
    program_->Set("uViewProjection", view.ViewProjection());
    const auto drawRings = [&](bool onTop) {
        vertices_.clear();
        for (const EffectRing& ring : layer->rings) {
            if (ring.onTop != onTop || ring.radius <= 0)
                continue;
            // The axes run along world x and z, so a ring lies flat whatever the camera does.
            AddQuad(vertices_, ring.centre, Vector3(ring.radius, 0, 0), Vector3(0, 0, ring.radius),
                    ring.color, ring.inner, ring.softness);
        }
        if (!vertices_.empty())
            buffer_->Draw(GL_TRIANGLES, vertices_);
    };
    // On the ground: units in front hide them, and they do not fight the ground for depth.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the rings towards the camera in the depth test.
    glPolygonOffset(-2, -4);
    drawRings(false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_TEST);
    drawRings(true);

    vertices_.clear();
    // Spanned by the camera's right and up vectors, so a glow always faces the viewer. An inner
    // radius of 0 leaves no hole, and a softness of 0.9 fades it from a tenth of its radius out to
    // the rim. The depth test is still off, so nothing in the scene hides it.
    for (const EffectGlow& glow : layer->glows)
        AddQuad(vertices_, glow.centre, view.Right() * glow.radius, view.Up() * glow.radius, glow.color, 0,
                0.9f);
    if (!vertices_.empty()) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // glows add light
        buffer_->Draw(GL_TRIANGLES, vertices_);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace platform::gl
