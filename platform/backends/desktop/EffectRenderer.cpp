/*
 * Draws an EffectLayer's rings and glows as soft discs in the scene, and its markers as flat signs
 * over it. Draw turns each ring or glow into a quad in one reused vertex list, and the fragment
 * shader cuts the round shape out of it. DrawMarkers makes no GL calls; it adds shapes to a Dear
 * ImGui list, so it must run between NewFrame and Render. Both only read the layer.
 */
#include "platform/backends/desktop/EffectRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/backends/desktop/ImGuiLayer.h"
#include "platform/core/World.h"
#include "platform/render/EffectLayer.h"

namespace platform::desktop {
namespace {

// The inputs take 3, 4 and 4 floats, 11 a vertex. AddQuad and the sizes given to GlStreamBuffer
// must keep this order.
const char* const kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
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
const char* const kEffectFragment = R"(#version 330 core
in vec4 vColor;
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

const Vector2 kCorners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};

// The axes are half extents, and the corner doubles as the disc coordinate, so the radius is 1 at
// the middle of each side. With inner 0.8 and softness 0.1 the ring fades in from 0.7 to 0.8, is
// full up to 0.9 and is gone at 1.
void AddQuad(std::vector<float>& out, const Vector3& centre, const Vector3& axisA, const Vector3& axisB,
             const Color& color, float inner, float softness) {
    for (const Vector2& c : kCorners) {
        const Vector3 p = centre + axisA * c.x + axisB * c.y;
        out.insert(out.end(), {p.x, p.y, p.z, color.r, color.g, color.b, color.a, c.x, c.y, inner, softness});
    }
}

ImU32 ToImColor(const Color& c) {
    // Clamping keeps a bright colour from overflowing its byte, and the added half rounds: 0.5
    // becomes 128.
    const auto channel = [](float v) { return static_cast<int>(math::Clamp01(v) * 255.0f + 0.5f); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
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
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // These quads are see-through; if they wrote depth, they would hide effects drawn after them.
    glDepthMask(GL_FALSE);
    program_->Use();
    program_->Set("uViewProjection", view.ViewProjection());
    // Batches the rings of one group into a single draw call. Rings without a positive radius are
    // skipped.
    const auto drawRings = [&](bool onTop) {
        vertices_.clear();
        for (const EffectRing& ring : layer->rings) {
            if (ring.onTop != onTop || ring.radius <= 0)
                continue;
            AddQuad(vertices_, ring.centre, Vector3(ring.radius, 0, 0), Vector3(0, 0, ring.radius),
                    ring.color, ring.inner, ring.softness);
        }
        if (!vertices_.empty())
            buffer_->Draw(GL_TRIANGLES, vertices_);
    };
    // On the ground: units in front hide them, and they do not fight the ground for depth.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset moves the rings nearer in depth only; their place on the screen stays
    // the same.
    glPolygonOffset(-2, -4);
    drawRings(false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_TEST);
    // With the depth test off, nothing in the scene hides these, and they cover the ground rings.
    drawRings(true);

    vertices_.clear();
    // Right and Up turn each glow to face the camera. Inner 0 means no hole, and softness 0.9
    // starts the fade at a tenth of the radius. The depth test is still off, so units do not hide
    // glows.
    for (const EffectGlow& glow : layer->glows)
        AddQuad(vertices_, glow.centre, view.Right() * glow.radius, view.Up() * glow.radius, glow.color, 0,
                0.9f);
    if (!vertices_.empty()) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // glows add light
        buffer_->Draw(GL_TRIANGLES, vertices_);
    }
    // Puts back depth testing, depth writes, opaque drawing and culling for the passes that
    // follow.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// WorldToScreen counts y upwards and Dear ImGui downwards, so y is flipped as screen.y - y before
// drawing. Badges are drawn for points in front of the camera, other shapes only for points off
// the screen.
void EffectRenderer::DrawMarkers(World& world, const RenderView& view, ImDrawList& list,
                                 const ImGuiLayer& fonts) const {
    const EffectLayer* layer = world.FindService<EffectLayer>();
    if (layer == nullptr || layer->markers.empty())
        return;
    const Vector2 screen = view.screenSize;
    // A 540 wide screen gives 1 and a 1080 wide one 2; below 270 it stays at 0.5.
    const float scale = std::max(0.5f, screen.x / 540.0f);
    const float margin = 34 * scale;
    const ImU32 dark = IM_COL32(15, 18, 26, 230);
    for (const EffectMarker& marker : layer->markers) {
        const std::optional<Vector3> at = view.WorldToScreen(marker.position);
        const bool onScreen = at && at->x >= 0 && at->x <= screen.x && at->y >= 0 && at->y <= screen.y;
        const ImU32 color = ToImColor(marker.color);
        if (marker.shape == MarkerShape::Badge) {
            if (!at)
                continue;
            // A round sign floating over the point, kept inside the screen so a unit at the edge
            // is still marked, with a tip towards the point.
            const float r = 15 * scale;
            const ImVec2 point(at->x, screen.y - at->y);
            // Normally 1.9 radii above the point. At scale 1 a point at x = 5 puts the centre at x
            // = 19, the nearest allowed.
            const ImVec2 centre(std::clamp(point.x, r + 4, screen.x - r - 4),
                                std::clamp(point.y - r * 1.9f, r + 4, screen.y - r - 4));
            ImVec2 towards(point.x - centre.x, point.y - centre.y);
            const float length = std::sqrt(towards.x * towards.x + towards.y * towards.y);
            if (length > 1e-3f) {
                towards = ImVec2(towards.x / length, towards.y / length);
                const ImVec2 side(-towards.y, towards.x);
                // Unclamped, the tip just touches the point. The limit keeps it from stretching
                // towards a point far outside.
                const float reach = std::min(length, r * 1.9f);
                const ImVec2 tip(centre.x + towards.x * reach, centre.y + towards.y * reach);
                list.AddTriangleFilled(ImVec2(centre.x + side.x * r * 0.6f, centre.y + side.y * r * 0.6f),
                                       ImVec2(centre.x - side.x * r * 0.6f, centre.y - side.y * r * 0.6f),
                                       tip, dark);
            }
            list.AddCircleFilled(centre, r + 2.5f * scale, dark, 24);
            list.AddCircleFilled(centre, r, color, 24);
            if (!marker.text.empty()) {
                const float pixels = r * 1.45f;
                ImFont* font = fonts.FontFor(pixels);
                // Measured at the same pixel size it is drawn with, whatever size the font was
                // made for, so the text stays centred.
                const ImVec2 size = font->CalcTextSizeA(pixels, 1e9f, 0, marker.text.c_str());
                list.AddText(font, pixels, ImVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f), dark,
                             marker.text.c_str());
            }
            continue;
        }
        if (onScreen)
            continue;
        // Off the screen: an arrow in a dark disc at the edge, on the line from the screen's
        // centre towards the point, pointing at it.
        const Vector2 middle = screen * 0.5f;
        Vector2 direction;
        if (at) {
            direction = Vector2(at->x, at->y) - middle;
        } else {
            // Behind the camera: towards where it lies sideways, down the screen.
            const Vector3 towards = marker.position - view.position;
            // The second part is at most -1, so the arrow always leans downwards: a point 3 to the
            // right and 2 above gives (3, -3).
            direction = Vector2(glm::dot(towards, view.Right()), -std::abs(glm::dot(towards, view.Up())) - 1);
        }
        if (glm::length(direction) < 1e-3f)
            continue;
        direction = glm::normalize(direction);
        const Vector2 half = middle - Vector2(margin, margin);
        // The distance to the first side reached of the screen less its margin. On 540 x 960 half
        // is (236, 446); direction (0.6, 0.8) gives 393 and 557.5, so the arrow stops at the right
        // side. 1e9 rules out a side the line runs along.
        const float t = std::min(std::abs(direction.x) > 1e-4f ? half.x / std::abs(direction.x) : 1e9f,
                                 std::abs(direction.y) > 1e-4f ? half.y / std::abs(direction.y) : 1e9f);
        const Vector2 p = middle + direction * t;
        const ImVec2 c(p.x, screen.y - p.y);
        const ImVec2 d(direction.x, -direction.y);  // in Dear ImGui's y-down pixels
        const ImVec2 side(-d.y, d.x);
        const float s = scale;
        list.AddCircleFilled(c, 24 * s, dark, 28);
        list.AddCircle(c, 24 * s, color, 28, 2.5f * s);
        // The tip lies 15 ahead, the base 9 behind and 12 to each side, so all three corners are
        // 15 from the centre, inside the disc of 24.
        list.AddTriangleFilled(
            ImVec2(c.x + d.x * 15 * s, c.y + d.y * 15 * s),
            ImVec2(c.x - d.x * 9 * s + side.x * 12 * s, c.y - d.y * 9 * s + side.y * 12 * s),
            ImVec2(c.x - d.x * 9 * s - side.x * 12 * s, c.y - d.y * 9 * s - side.y * 12 * s), color);
    }
}

}  // namespace platform::desktop
