/*
 * Turns a font into one single-channel atlas image plus, for each size, a table of quads, texture
 * coordinates and advances, and answers which face and what width a text gets. Glyphs come either
 * from a TrueType file, packed by stb_truetype, or from BuiltIn, which paints stb_easy_font's
 * rectangles. Both fill faces_ from small to large, which FaceFor relies on, and measure quads
 * from the pen and the line's top. Text is decoded by NextCodepoint, mapped by GlyphFor and scaled
 * from the face's size to the size asked for.
 */
#include "platform/backends/gl/FontAtlas.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_easy_font.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/backends/gl/GlTexture.h"

namespace platform::gl {
namespace {

// 0xFF - 0x20 + 1 = 224 glyphs.
constexpr int kGlyphCount = static_cast<int>(FontFace::kLast - FontFace::kFirst + 1);
// Glyphs drawn smaller than baked are sampled between texels: with room round each glyph, none
// picks up its neighbour's edge (a faint light line over outlined text).
constexpr int kPadding = 3;
constexpr int kAtlasWidth = 2048;

std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the interface font " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// stb_truetype trusts the file's tables: a file that is no font, or whose table directory points
// past its end, is refused before stb_truetype reads it.
bool LooksLikeAFont(const std::vector<unsigned char>& font) {
    // Big-endian reads without a bounds check of their own: the size tests below have to come
    // before the reads they cover.
    const auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(font[at] << 8 | font[at + 1]); };
    const auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    if (font.size() < 12)
        return false;
    const std::size_t tag = u32(0);
    if (tag != 0x00010000 && tag != 0x74727565 /* true */ && tag != 0x4F54544F /* OTTO */)
        return false;
    const std::size_t tables = u16(4);
    if (tables == 0 || 12 + tables * 16 > font.size())
        return false;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + i * 16;
        // A 16-byte record holds its table's offset at byte 8 and the length at byte 12. The
        // offset is tested first so that the subtraction cannot go below zero, and the length is
        // compared with what is left, so no sum can wrap round where size_t has 32 bits.
        if (u32(record + 8) > font.size() || u32(record + 12) > font.size() - u32(record + 8))
            return false;
    }
    return true;
}

// Horizontal oversampling keeps small text sharp; large text has texels enough.
int OversampleFor(float pixels) {
    return pixels <= 24 ? 2 : 1;
}

}  // namespace

// Decodes one UTF-8 sequence and moves `at` past it; `at` must lie inside the text. A malformed or
// cut-off sequence moves `at` by one byte only, so a loop over the text always ends and decoding
// resumes at the very next byte. For example C3 A9 gives 03, then 03 << 6 | 29 = E9, and moves by
// two.
char32_t NextCodepoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 1;
    char32_t codepoint = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        length = 4;
        codepoint = lead & 0x07;
    } else if (lead >= 0xE0) {
        // F8 and above land here too, and begin no sequence.
        length = lead < 0xF0 ? 3 : 0;
        codepoint = lead & 0x0F;
    } else if (lead >= 0xC2) {
        length = 2;
        codepoint = lead & 0x1F;
    } else if (lead >= 0x80) {
        // Continuation bytes cannot lead, nor can C0 and C1, which could only spell ASCII in two
        // bytes.
        length = 0;
    }
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        codepoint = (codepoint << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return codepoint;
}

// The fallback lies inside the range itself, so the index is always valid.
const Glyph& FontFace::GlyphFor(char32_t codepoint) const {
    if (codepoint < kFirst || codepoint > kLast)
        codepoint = kFallback;
    return glyphs[codepoint - kFirst];
}

FontAtlas::FontAtlas(const std::filesystem::path& file, std::vector<float> sizes) {
    const std::vector<unsigned char> font = ReadFile(file);
    stbtt_fontinfo info;
    if (sizes.empty() || !LooksLikeAFont(font) || !stbtt_InitFont(&info, font.data(), 0))
        throw std::runtime_error("the interface font " + file.string() + " is no TrueType font");
    std::sort(sizes.begin(), sizes.end());
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);

    // Grow the atlas's height until every size fits.
    std::vector<std::vector<stbtt_packedchar>> packed(sizes.size(),
                                                      std::vector<stbtt_packedchar>(kGlyphCount));
    for (height_ = 256;; height_ *= 2) {
        if (height_ > 8192)
            throw std::runtime_error("the interface font " + file.string() + " does not fit an atlas");
        // Cleared for each height, since a try that ran out of room may have drawn some glyphs
        // already.
        coverage_.assign(static_cast<std::size_t>(kAtlasWidth) * static_cast<std::size_t>(height_), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, coverage_.data(), kAtlasWidth, height_, 0, kPadding, nullptr))
            throw std::runtime_error("cannot bake the interface font " + file.string());
        bool fits = true;
        for (std::size_t i = 0; i < sizes.size() && fits; ++i) {
            const int oversample = OversampleFor(sizes[i]);
            stbtt_PackSetOversampling(&pack, static_cast<unsigned>(oversample), 1);
            fits = stbtt_PackFontRange(&pack, font.data(), 0, sizes[i], static_cast<int>(FontFace::kFirst),
                                       kGlyphCount, packed[i].data()) != 0;
        }
        // Ended before the result is looked at, so the packer's memory is freed after a failed try
        // as well.
        stbtt_PackEnd(&pack);
        if (fits)
            break;
    }
    width_ = kAtlasWidth;

    for (std::size_t i = 0; i < sizes.size(); ++i) {
        FontFace face;
        face.pixels = sizes[i];
        const float scale = stbtt_ScaleForPixelHeight(&info, sizes[i]);
        // The ascent rounded away from zero, as the layouts were measured with.
        face.ascent = std::floor(static_cast<float>(ascent) * scale + (ascent > 0 ? 1.0f : -1.0f));
        const float baseline = std::round(face.ascent);
        for (int g = 0; g < kGlyphCount; ++g) {
            stbtt_aligned_quad q;
            // The pen starts at zero for each glyph, so the quad comes out as an offset from the
            // pen. Its y counts from the baseline; adding the baseline below makes it count from
            // the line's top.
            float penX = 0, penY = 0;
            stbtt_GetPackedQuad(packed[i].data(), width_, height_, g, &penX, &penY, &q, 0);
            Glyph& glyph = face.glyphs[static_cast<std::size_t>(g)];
            const stbtt_packedchar& pc = packed[i][static_cast<std::size_t>(g)];
            glyph.visible = pc.x1 > pc.x0 && pc.y1 > pc.y0;
            glyph.x0 = q.x0;
            glyph.x1 = q.x1;
            glyph.y0 = q.y0 + baseline;
            glyph.y1 = q.y1 + baseline;
            glyph.u0 = q.s0;
            glyph.v0 = q.t0;
            glyph.u1 = q.s1;
            glyph.v1 = q.t1;
            glyph.advance = pc.xadvance;
        }
        faces_.push_back(face);
    }
}

std::filesystem::path InterfaceFontFile(const std::filesystem::path& assetsFolder) {
    const std::filesystem::path packaged = assetsFolder / "fonts" / "DejaVuSans-Bold.ttf";
    // With an error code passed in, a path that cannot be examined counts as no file instead of
    // throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(packaged, error))
        return packaged;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

std::unique_ptr<FontAtlas> FontAtlas::BuiltIn() {
    // stb_easy_font's glyphs are a few rectangles each, on a line about 10 units high with the
    // baseline near 8; each size's glyphs are drawn into the atlas from them, row by row.
    constexpr float kLineUnits = 10;
    constexpr float kBaselineUnits = 8;
    // The default constructor is private, where std::make_unique cannot reach it.
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->width_ = 1024;
    atlas->height_ = 1024;
    atlas->coverage_.assign(1024u * 1024u, 0);
    int penX = kPadding, penY = kPadding, rowHeight = 0;
    for (float pixels : kBakedSizes) {
        FontFace face;
        face.pixels = pixels;
        // At 15 pixels a unit is 1.5 texels and the ascent 12; at 40 pixels they are 4 and 32.
        const float k = pixels / kLineUnits;
        face.ascent = std::round(kBaselineUnits * k);
        for (char32_t c = FontFace::kFirst; c <= FontFace::kLast; ++c) {
            Glyph& glyph = face.glyphs[c - FontFace::kFirst];
            // stb_easy_font knows printable ASCII alone, so everything from 0x7F up is drawn as
            // '?'.
            char text[2] = {static_cast<char>(c < 0x7F ? c : '?'), 0};
            glyph.advance = static_cast<float>(stb_easy_font_width(text)) * k;
            float quads[4 * 4 * 16];
            const int count = stb_easy_font_print(0, 0, text, nullptr, quads, sizeof quads);
            // The cell is two texels larger than the glyph each way: the rectangles are painted
            // one texel in, which the quad's x0 and y0 of -1 make up for.
            const int w = static_cast<int>(std::ceil(glyph.advance)) + 2;
            const int h = static_cast<int>(std::ceil(pixels)) + 2;
            // Nothing to paint, as for a space: the advance set above still counts and the glyph
            // stays invisible.
            if (count == 0)
                continue;
            // The pen and the row height carry on from one size to the next, so a row may mix
            // sizes; the new row starts below the tallest cell of the old one.
            if (penX + w + kPadding > atlas->width_) {
                penX = kPadding;
                penY += rowHeight + kPadding;
                rowHeight = 0;
            }
            if (penY + h + kPadding > atlas->height_)
                break;  // cannot happen at the baked sizes; the glyph would just not show
            for (int q = 0; q < count; ++q) {
                const float* v = quads + q * 16;  // four vertices of x, y, z and a colour
                // Vertices 0 and 2 are opposite corners, so v[0], v[1] and v[8], v[9] bound the
                // rectangle.
                const int x0 = static_cast<int>(std::round(v[0] * k)) + 1,
                          y0 = static_cast<int>(std::round(v[1] * k)) + 1;
                const int x1 = static_cast<int>(std::round(v[8] * k)) + 1,
                          y1 = static_cast<int>(std::round(v[9] * k)) + 1;
                // Clipped to the glyph's own cell, so no rectangle paints over a neighbour.
                for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
                    for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
                        atlas->coverage_[static_cast<std::size_t>((penY + y) * atlas->width_ + penX + x)] =
                            255;
            }
            glyph.visible = true;
            glyph.x0 = -1;
            glyph.y0 = -1;
            glyph.x1 = static_cast<float>(w - 1);
            glyph.y1 = static_cast<float>(h - 1);
            glyph.u0 = static_cast<float>(penX) / static_cast<float>(atlas->width_);
            glyph.v0 = static_cast<float>(penY) / static_cast<float>(atlas->height_);
            glyph.u1 = static_cast<float>(penX + w) / static_cast<float>(atlas->width_);
            glyph.v1 = static_cast<float>(penY + h) / static_cast<float>(atlas->height_);
            penX += w + kPadding;
            rowHeight = std::max(rowHeight, h);
        }
        atlas->faces_.push_back(face);
    }
    return atlas;
}

// Defined here, where GlTexture is complete: the header only declares it, and unique_ptr needs the
// whole type to delete it.
FontAtlas::~FontAtlas() = default;

// The slack of 5% lets text slightly larger than a face use it: with the default sizes, 42 asks
// for 39.9 and gets 40, while 43 asks for 40.85 and gets 64. There must be at least one face for
// back(), which is why the constructor refuses an empty list of sizes.
const FontFace& FontAtlas::FaceFor(float pixels) const {
    for (const FontFace& face : faces_) {
        if (face.pixels >= pixels * 0.95f)
            return face;
    }
    return faces_.back();
}

// Sums the advances at the baked size and then scales: with the default sizes, text 20 high uses
// the 24 face, and a sum of 120 gives 100.
float FontAtlas::TextWidth(float pixels, std::string_view text) const {
    const FontFace& face = FaceFor(pixels);
    float width = 0;
    ForEachCodepoint(text, [&](char32_t c) { width += face.GlyphFor(c).advance; });
    return width * pixels / face.pixels;
}

void FontAtlas::Bind() const {
    if (!texture_)
        texture_ = std::make_unique<GlTexture>(width_, height_, coverage_.data());
    texture_->Bind();
}

}  // namespace platform::gl
