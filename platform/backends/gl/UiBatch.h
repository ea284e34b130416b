#pragma once
// The interface's drawing in one pass: text from the font atlas, rounded rectangles, circles,
// rings, capsules and triangles, all as quads and triangles of one vertex buffer, in the order
// they were added, drawn over the bound framebuffer with one texture and one draw call a flush.
//
// Positions are window pixels with the origin at the top-left, y down (how layouts are written);
// the framebuffer may have more pixels than the window (`pixelScale` of them per window pixel).
// Shapes are anti-aliased in the shader from their exact distance to the edge, so a corner or a
// circle is as smooth at any size and one quad is enough for each. Only Flush needs GL (its
// program is made on the first one), so layouts can be worked without a window.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/backends/gl/PixelSize.h"
#include "platform/math/Math.h"

namespace platform::gl {

class FontAtlas;
class GlProgram;
class GlStreamBuffer;
class GlTexture;

// A colour with straight (not premultiplied) alpha, as the layouts give them; drawn in 8-bit
// channels.
using UiColor = Color;

class UiBatch {
public:
    UiBatch();
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    // Starts a frame for a window of `window` pixels drawn into a framebuffer of `framebuffer`
    // pixels; what was added and not flushed is dropped.
    void Begin(Vector2 window, PixelSize framebuffer);
    Vector2 window() const { return window_; }
    // What the next Flush draws: 16 floats a vertex (position, texture coordinate, colour,
    // shape, kind), three vertices a triangle.
    const std::vector<float>& vertices() const { return vertices_; }

    // A filled rectangle from `min` to `max` with corners of `rounding` pixels; with square
    // corners its edges are hard, as the rasteriser cuts them (bars meet without a seam).
    void Rect(Vector2 min, Vector2 max, const UiColor& color, float rounding = 0);
    // A rectangle's border, `thickness` wide inside its edge.
    void RectOutline(Vector2 min, Vector2 max, const UiColor& color, float rounding, float thickness);
    void Circle(Vector2 centre, float radius, const UiColor& color);
    // A ring whose outer edge is at `radius`, `thickness` wide.
    void Ring(Vector2 centre, float radius, const UiColor& color, float thickness);
    // A bar from `a` to `b`, `width` across with round ends (a thick line with round caps).
    void Capsule(Vector2 a, Vector2 b, float width, const UiColor& color);
    void Triangle(Vector2 a, Vector2 b, Vector2 c, const UiColor& color);
    // One line of text (no line breaks) with its top-left at `topLeft`, `pixels` high, from the
    // font's size nearest above `pixels` framebuffer pixels.
    void Text(const FontAtlas& font, float pixels, Vector2 topLeft, const UiColor& color,
              std::string_view text);

    // Draws what was added since Begin or the last Flush into the bound framebuffer, with
    // `atlas`'s texture for the text, and empties the batch. Leaves blending off.
    void Flush(const FontAtlas* atlas);

private:
    void Box(Vector2 centre, Vector2 axisX, Vector2 half, const UiColor& color, float rounding, float ring);
    void Push(Vector2 p, Vector2 uv, const UiColor& c, Vector4 shape, Vector4 kind);

    std::unique_ptr<GlProgram> program_;
    std::unique_ptr<GlStreamBuffer> buffer_;
    std::vector<float> vertices_;
    Vector2 window_{1, 1};
    PixelSize framebuffer_{1, 1};
};

}  // namespace platform::gl
