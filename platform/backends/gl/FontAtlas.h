#pragma once
// The interface's font, baked with stb_truetype into one atlas at a few sizes so that large and
// small text both stay crisp: each size's glyphs of U+0020..U+00FF (Basic Latin and Latin-1),
// with '?' standing in for anything else, and the size's ascent. Text is placed the way the
// layouts expect: a line's top at the given y, its baseline one ascent below, advances without
// kerning, a line `pixels` high.
//
// Baking needs no GL; Bind() uploads the atlas (one channel) on first use, in the current context.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::gl {

class GlTexture;

struct Glyph {
    bool visible = false;                  // has pixels (a space has none)
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the quad from the pen, y down from the line's top
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas
    float advance = 0;
};

struct FontFace {
    static constexpr char32_t kFirst = 0x20;
    static constexpr char32_t kLast = 0xFF;
    static constexpr char32_t kFallback = '?';

    float pixels = 0;
    float ascent = 0;
    std::array<Glyph, kLast - kFirst + 1> glyphs{};

    const Glyph& GlyphFor(char32_t codepoint) const;
};

// Calls `visit` with each codepoint of UTF-8 `text`; a malformed byte reads as U+FFFD.
template <class Visit>
void ForEachCodepoint(std::string_view text, Visit&& visit);
char32_t NextCodepoint(std::string_view text, std::size_t& at);

// Where the interface font is: "fonts/DejaVuSans-Bold.ttf" in the assets folder when it is there
// (the browser build packages it with the game's data), else the system's (fonts-dejavu-core).
std::filesystem::path InterfaceFontFile(const std::filesystem::path& assetsFolder);

class FontAtlas {
public:
    static constexpr float kBakedSizes[] = {15, 24, 40, 64};

    // Bakes the TrueType file at `sizes` pixels. Throws std::runtime_error naming the file when it
    // cannot be read or is no font stb_truetype can use.
    explicit FontAtlas(const std::filesystem::path& file,
                       std::vector<float> sizes = {std::begin(kBakedSizes), std::end(kBakedSizes)});
    // A plain font made in code, for when no font file can be had: blocky, but every label still
    // reads.
    static std::unique_ptr<FontAtlas> BuiltIn();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The smallest baked size at least about `pixels` (the largest when none is): text of that
    // size is drawn from it, scaled.
    const FontFace& FaceFor(float pixels) const;
    // The width of one line (no line breaks) of `text` drawn `pixels` high.
    float TextWidth(float pixels, std::string_view text) const;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& coverage() const { return coverage_; }

    // Binds the atlas's texture to the active texture unit, uploading it the first time.
    void Bind() const;

private:
    FontAtlas() = default;

    std::vector<FontFace> faces_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> coverage_;  // rows top to bottom, one byte a texel
    mutable std::unique_ptr<GlTexture> texture_;
};

template <class Visit>
void ForEachCodepoint(std::string_view text, Visit&& visit) {
    for (std::size_t at = 0; at < text.size();)
        visit(NextCodepoint(text, at));
}

}  // namespace platform::gl
