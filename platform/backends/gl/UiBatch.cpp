#include "platform/backends/gl/UiBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/backends/gl/FontAtlas.h"
#include "platform/backends/gl/GlMesh.h"
#include "platform/backends/gl/GlProgram.h"

namespace platform::gl {
namespace {

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aKind;
uniform vec2 uWindow;
out vec2 vTexCoord;
out vec4 vColor;
out vec4 vShape;
out vec4 vKind;
void main() {
    vTexCoord = aTexCoord;
    vColor = aColor;
    vShape = aShape;
    vKind = aKind;
    gl_Position = vec4(aPosition.x / uWindow.x * 2.0 - 1.0, 1.0 - aPosition.y / uWindow.y * 2.0, 0.0, 1.0);
}
)";

// vKind.x says what the fragment belongs to: 0 a glyph (its coverage from the atlas), 1 a rounded
// box (vShape.xy the point in the box's own axes from its centre, vShape.zw its half size,
// vKind.y the corner radius, vKind.z a ring's width or 0 when filled), 2 a triangle (vShape.xyz
// the distances inside its three edges), 3 a square-cornered rectangle, whose edges stay hard as
// the rasteriser cuts them. Distances are in window pixels; coverage ramps over one framebuffer
// pixel across the edge.
const char* const kUiFragment = R"(
in vec2 vTexCoord;
in vec4 vColor;
in vec4 vShape;
in vec4 vKind;
uniform sampler2D uAtlas;
uniform float uPixelScale;
out vec4 fragColor;
void main() {
    float coverage;
    if (vKind.x < 0.5) {
        coverage = texture(uAtlas, vTexCoord).r;
    } else if (vKind.x < 1.5) {
        float r = vKind.y;
        vec2 q = abs(vShape.xy) - vShape.zw + r;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        if (vKind.z > 0.0)
            d = abs(d + vKind.z * 0.5) - vKind.z * 0.5;
        coverage = clamp(0.5 - d * uPixelScale, 0.0, 1.0);
    } else if (vKind.x < 2.5) {
        float d = min(vShape.x, min(vShape.y, vShape.z));
        coverage = clamp(0.5 + d * uPixelScale, 0.0, 1.0);
    } else {
        coverage = 1.0;
    }
    float a = vColor.a * coverage;
    if (a <= 0.0)
        discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

constexpr float kGlyph = 0;
constexpr float kBox = 1;
constexpr float kTriangle = 2;
constexpr float kFlat = 3;

// Colours reach the framebuffer in 8-bit channels; rounding them first makes a colour given twice
// (a panel and its border, a text and its outline) blend exactly alike everywhere.
Color Quantised(const Color& c) {
    const auto channel = [](float v) { return std::round(math::Clamp01(v) * 255.0f) / 255.0f; };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Vector2 Perpendicular(Vector2 v) {
    return {-v.y, v.x};
}

}  // namespace

UiBatch::UiBatch() = default;

UiBatch::~UiBatch() = default;

void UiBatch::Begin(Vector2 window, PixelSize framebuffer) {
    window_ = Vector2(std::max(1.0f, window.x), std::max(1.0f, window.y));
    framebuffer_ = {std::max(1, framebuffer.width), std::max(1, framebuffer.height)};
    vertices_.clear();
}

void UiBatch::Push(Vector2 p, Vector2 uv, const UiColor& c, Vector4 shape, Vector4 kind) {
    vertices_.insert(vertices_.end(), {p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, shape.x, shape.y, shape.z,
                                       shape.w, kind.x, kind.y, kind.z, kind.w});
}

void UiBatch::Box(Vector2 centre, Vector2 axisX, Vector2 half, const UiColor& color, float rounding,
                  float ring) {
    if (half.x <= 0 || half.y <= 0 || color.a <= 0)
        return;
    const Color shade = Quantised(color);
    const Vector2 axisY = Perpendicular(axisX);
    // One framebuffer pixel of room round the shape for its soft edge.
    const float room = static_cast<float>(window_.x) / static_cast<float>(framebuffer_.width);
    const Vector2 outer = half + Vector2(room, room);
    const Vector4 kind(kBox, std::clamp(rounding, 0.0f, std::min(half.x, half.y)), ring, 0);
    const Vector2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const Vector2& c : corners) {
        const Vector2 local(c.x * outer.x, c.y * outer.y);
        Push(centre + axisX * local.x + axisY * local.y, {0, 0}, shade, Vector4(local, half), kind);
    }
}

void UiBatch::Rect(Vector2 min, Vector2 max, const UiColor& color, float rounding) {
    if (rounding <= 0) {
        if (max.x <= min.x || max.y <= min.y || color.a <= 0)
            return;
        const Color shade = Quantised(color);
        const Vector4 none(0), kind(kFlat, 0, 0, 0);
        for (const Vector2& p : {min, Vector2(max.x, min.y), max, min, max, Vector2(min.x, max.y)})
            Push(p, {0, 0}, shade, none, kind);
        return;
    }
    Box((min + max) * 0.5f, {1, 0}, (max - min) * 0.5f, color, rounding, 0);
}

void UiBatch::RectOutline(Vector2 min, Vector2 max, const UiColor& color, float rounding, float thickness) {
    Box((min + max) * 0.5f, {1, 0}, (max - min) * 0.5f, color, rounding, std::max(thickness, 0.0f));
}

void UiBatch::Circle(Vector2 centre, float radius, const UiColor& color) {
    Box(centre, {1, 0}, {radius, radius}, color, radius, 0);
}

void UiBatch::Ring(Vector2 centre, float radius, const UiColor& color, float thickness) {
    Box(centre, {1, 0}, {radius, radius}, color, radius, std::max(thickness, 0.0f));
}

void UiBatch::Capsule(Vector2 a, Vector2 b, float width, const UiColor& color) {
    const float length = glm::length(b - a);
    const Vector2 axis = length > 1e-4f ? (b - a) / length : Vector2(1, 0);
    const float r = width * 0.5f;
    Box((a + b) * 0.5f, axis, {length * 0.5f + r, r}, color, r, 0);
}

void UiBatch::Triangle(Vector2 a, Vector2 b, Vector2 c, const UiColor& color) {
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(area) < 1e-6f || color.a <= 0)
        return;
    if (area < 0)
        std::swap(b, c);
    const Color shade = Quantised(color);
    const Vector2 p[3] = {a, b, c};
    // Edge i runs from p[i] to p[i+1]; its inward normal, for y-down pixels wound this way.
    Vector2 inward[3];
    for (int i = 0; i < 3; ++i) {
        const Vector2 edge = glm::normalize(p[(i + 1) % 3] - p[i]);
        inward[i] = Vector2(-edge.y, edge.x);
    }
    // Each corner moved out one framebuffer pixel from both its edges (capped for sharp
    // corners), so the soft edge has room; the distances stay exact, being linear.
    const float room = static_cast<float>(window_.x) / static_cast<float>(framebuffer_.width);
    for (int i = 0; i < 3; ++i) {
        const Vector2 n1 = -inward[(i + 2) % 3];
        const Vector2 n2 = -inward[i];
        const Vector2 miter = (n1 + n2) / std::max(0.25f, 1 + glm::dot(n1, n2));
        const Vector2 q = p[i] + miter * room;
        Vector4 distances(0);
        for (int e = 0; e < 3; ++e)
            distances[e] = glm::dot(q - p[e], inward[e]);
        Push(q, {0, 0}, shade, distances, Vector4(kTriangle, 0, 0, 0));
    }
}

void UiBatch::Text(const FontAtlas& font, float pixels, Vector2 topLeft, const UiColor& color,
                   std::string_view text) {
    if (pixels <= 0 || color.a <= 0)
        return;
    const Color shade = Quantised(color);
    // Chosen by the framebuffer's pixels, so text stays sharp on a dense screen when the font was
    // baked for it (GameInterface::OpenFont's pixel ratio).
    const FontFace& face =
        font.FaceFor(pixels * static_cast<float>(framebuffer_.width) / static_cast<float>(window_.x));
    const float scale = pixels / face.pixels;
    float x = std::floor(topLeft.x);
    const float y = std::floor(topLeft.y);
    const Vector4 none(0);
    const Vector4 kind(kGlyph, 0, 0, 0);
    ForEachCodepoint(text, [&](char32_t codepoint) {
        const Glyph& g = face.GlyphFor(codepoint);
        if (g.visible) {
            const Vector2 lo(x + g.x0 * scale, y + g.y0 * scale);
            const Vector2 hi(x + g.x1 * scale, y + g.y1 * scale);
            Push(lo, {g.u0, g.v0}, shade, none, kind);
            Push({hi.x, lo.y}, {g.u1, g.v0}, shade, none, kind);
            Push(hi, {g.u1, g.v1}, shade, none, kind);
            Push(lo, {g.u0, g.v0}, shade, none, kind);
            Push(hi, {g.u1, g.v1}, shade, none, kind);
            Push({lo.x, hi.y}, {g.u0, g.v1}, shade, none, kind);
        }
        x += g.advance * scale;
    });
}

void UiBatch::Flush(const FontAtlas* atlas) {
    if (vertices_.empty())
        return;
    if (!program_) {
        program_ = std::make_unique<GlProgram>("interface", kUiVertex, kUiFragment);
        buffer_ = std::make_unique<GlStreamBuffer>(std::initializer_list<int>{2, 2, 4, 4, 4});
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_->Use();
    program_->Set("uWindow", window_);
    program_->Set("uPixelScale", static_cast<float>(framebuffer_.width) / window_.x);
    glActiveTexture(GL_TEXTURE0);
    if (atlas != nullptr)
        atlas->Bind();
    program_->SetSampler("uAtlas", 0);
    buffer_->Draw(GL_TRIANGLES, vertices_);
    vertices_.clear();
    glDisable(GL_BLEND);
}

}  // namespace platform::gl
