// The interface font: which baked size draws a text, how text is measured and wrapped, and what
// stands in for characters it does not have.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backends/gl/FontAtlas.h"
#include "platform/backends/gl/GameInterface.h"
#include "platform/backends/gl/ModalWindow.h"
#include "platform/backends/gl/UiBatch.h"
#include "platform/log/CaptureLogSink.h"

namespace {

using platform::gl::FontAtlas;

// Each suite built on this fixture loads the atlas once, shares it among its tests and drops it
// when the suite ends. Characters and Wrapping derive from it and use the same static pointer, so
// a test must not keep a reference to the atlas beyond its own suite.
struct Font : ::testing::Test {
    static inline std::unique_ptr<FontAtlas> dejavu;

    static void SetUpTestSuite() {
        const auto file = platform::gl::InterfaceFontFile("assets");
        // Without the font file the pointer stays null, and SetUp then skips each test instead of
        // letting it dereference null.
        if (std::filesystem::is_regular_file(file))
            dejavu = std::make_unique<FontAtlas>(file);
    }
    static void TearDownTestSuite() { dejavu.reset(); }

    void SetUp() override {
        if (!dejavu)
            GTEST_SKIP() << "no DejaVu Sans Bold (fonts-dejavu-core)";
    }
};

TEST_F(Font, TextOfAnySizeComesFromTheSmallestBakedSizeAtLeastAsLargeScaled) {
    // 14.5 rounds up to the 15 pixel face and 20 to the 24 pixel one, while an exact match such as
    // 40 is used as it is. Nothing is baked as large as 200, so the largest face, 64, is enlarged.
    EXPECT_EQ(dejavu->FaceFor(14.5f).pixels, 15);
    EXPECT_EQ(dejavu->FaceFor(20).pixels, 24);
    EXPECT_EQ(dejavu->FaceFor(40).pixels, 40);
    EXPECT_EQ(dejavu->FaceFor(200).pixels, 64);
    // Advances scale with the size, so a text twice as large is twice as wide.
    const float small = dejavu->TextWidth(32, "Level completed");
    // 32 and 64 are drawn from different faces, since FaceFor(40) already stops at 40, so their
    // widths agree only within a tolerance. 128 is past the largest face and scales up the 64
    // pixel one.
    EXPECT_NEAR(dejavu->TextWidth(64, "Level completed"), 2 * small, small * 0.02f);
    EXPECT_NEAR(dejavu->TextWidth(128, "Level completed"), 4 * small, small * 0.04f);
}

TEST_F(Font, OnADenseScreenTextComesFromTheSizeBakedForItsFramebufferPixels) {
    const std::unique_ptr<FontAtlas> dense =
        platform::gl::GameInterface::OpenFont(platform::gl::InterfaceFontFile("assets"), 2);
    // At density 2 the largest face is twice the plain font's 64, so a size of 100 no longer has
    // to be enlarged.
    EXPECT_EQ(dense->FaceFor(100).pixels, 128);
    // The texels one glyph spans from top to bottom, drawn 24 pixels high.
    const auto texelRows = [](const FontAtlas& font, platform::gl::PixelSize framebuffer) {
        platform::gl::UiBatch batch;
        // The first size is the layout space, the second the real framebuffer. Their ratio tells
        // the batch how many real pixels a text covers: with 1080 x 1920, a 24 pixel text covers
        // 48.
        batch.Begin({540, 960}, framebuffer);
        batch.Text(font, 24, {10, 10}, {1, 1, 1, 1}, "H");
        const std::vector<float>& v = batch.vertices();
        // One glyph is a quad of two triangles, six vertices of 16 floats each. The index
        // arithmetic below depends on this layout.
        EXPECT_EQ(v.size(), 6u * 16u);
        // Float 3 of a vertex is its vertical texture coordinate, and vertices 0 and 2 lie at
        // opposite ends of the glyph. Multiplying by the atlas height turns the fraction into
        // texel rows, so atlases of different heights can be compared.
        return (v[2 * 16 + 3] - v[3]) * static_cast<float>(font.height());
    };
    // 24 pixels on a plain screen come from the 24 pixel size, on a screen twice as dense from the
    // dense font's 48.
    const float plain = texelRows(*dejavu, {540, 960});
    EXPECT_NEAR(texelRows(*dense, {1080, 1920}), 2 * plain, plain * 0.1f) << "sharp at twice the pixels";
    // Where it lands does not change, only how sharp it is.
    platform::gl::UiBatch a, b;
    a.Begin({540, 960}, {540, 960});
    b.Begin({540, 960}, {1080, 1920});
    a.Text(*dense, 24, {10, 10}, {1, 1, 1, 1}, "H");
    b.Text(*dense, 24, {10, 10}, {1, 1, 1, 1}, "H");
    // Floats 32 and 33 are the position of the third vertex, 2 * 16 floats in. One pixel of slack
    // allows for glyph boxes that differ slightly between baked sizes.
    EXPECT_NEAR(a.vertices()[32], b.vertices()[32], 1.0f);
    EXPECT_NEAR(a.vertices()[33], b.vertices()[33], 1.0f);
}

struct CharacterCase {
    const char* name;
    std::string text;
    std::string sameWidthAs;
};

class Characters : public Font, public ::testing::WithParamInterface<CharacterCase> {};

TEST_P(Characters, MeasureAsTheGlyphTheyDrawWith) {
    // Exact equality is fair because both texts should add up the same advances at the same size.
    // The width also shows how many glyphs were used: the three bytes of the euro sign must count
    // as one question mark, not three.
    EXPECT_EQ(dejavu->TextWidth(24, GetParam().text), dejavu->TextWidth(24, GetParam().sameWidthAs));
}

// The literal with the stray byte is split because b is a hex digit and would otherwise join the
// \xff escape. The overlong pair gives two question marks, one for each refused byte. The case
// name becomes part of the test name, so it holds only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Utf8, Characters,
    ::testing::Values(CharacterCase{"LatinOneFromTwoBytes", "caf\xc3\xa9", "caf\xc3\xa9"},
                      CharacterCase{"OutsideTheFontIsAQuestionMark", "\xe2\x82\xac 5", "? 5"},
                      CharacterCase{"AStrayByteIsAQuestionMark",
                                    "a\xff"
                                    "b",
                                    "a?b"},
                      CharacterCase{"ACutSequenceIsAQuestionMark", "ab\xc3", "ab?"},
                      CharacterCase{"AnOverlongSequenceIsRefused", "\xc0\xaf", "??"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Font, LatinOneLettersHaveTheirOwnGlyphs) {
    // Had the letter fallen back to the question mark, the two widths would be equal.
    EXPECT_NE(dejavu->TextWidth(24, "\xc3\xa9"), dejavu->TextWidth(24, "?"));
    EXPECT_GT(dejavu->TextWidth(24, "\xc3\x9f"), 0);  // sharp s
}

TEST(FontFile, AMissingOrBrokenFileIsAnErrorNamingIt) {
    const std::filesystem::path missing = "no-such-folder/NoFont.ttf";
    try {
        FontAtlas font(missing);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NoFont.ttf"), std::string::npos) << e.what();
    }
    EXPECT_THROW(FontAtlas("assets/layers.json"), std::runtime_error);
}

TEST(FontFile, WithoutItTheInterfaceWarnsOnceAndDrawsWithTheBuiltInFont) {
    // The sink is declared before the scope that refers to it, so it outlives the redirection, and
    // both must exist before the font is opened or the warning would be missed.
    platform::CaptureLogSink log;
    platform::ScopedLogSink scoped(log);
    const std::unique_ptr<FontAtlas> font =
        platform::gl::GameInterface::OpenFont("no-such-folder/NoFont.ttf");
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->TextWidth(24, "Paused"), 0);
    const auto warnings = log.Lines(platform::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("NoFont.ttf"), std::string::npos) << warnings[0];
}

TEST(FontFile, TheBuiltInFontDrawsEveryPrintableCharacter) {
    const std::unique_ptr<FontAtlas> font = FontAtlas::BuiltIn();
    for (float pixels : FontAtlas::kBakedSizes) {
        const auto& face = font->FaceFor(pixels);
        // The space is left out because it has no visible pixels; only its advance is checked,
        // after the loop.
        for (char32_t c = '!'; c <= '~'; ++c) {
            EXPECT_TRUE(face.GlyphFor(c).visible) << pixels << " px, " << static_cast<char>(c);
            EXPECT_GT(face.GlyphFor(c).advance, 0);
        }
        EXPECT_GT(face.GlyphFor(' ').advance, 0);
    }
}

// --- wrapping ------------------------------------------------------------------------------------

struct WrapCase {
    const char* name;
    std::string text;
    std::string asWideAs;  // the line is a pixel wider than this text
    std::vector<std::string> lines;
};

class Wrapping : public Font, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wrapping, BreaksAtSpacesAfterPunctuationAndInsideWordsTooLong) {
    const float pixels = 20;
    // The extra pixel keeps rounding from pushing out a line that should just fit.
    const float width = dejavu->TextWidth(pixels, GetParam().asWideAs) + 1;
    const std::vector<std::string> lines =
        platform::gl::modal::WrapText(*dejavu, pixels, GetParam().text, width);
    EXPECT_EQ(lines, GetParam().lines);
    for (const std::string& line : lines)
        EXPECT_LE(dejavu->TextWidth(pixels, line), width) << line;
}

// Ten M's in a line four wide give 4, 4 and 2. A break after a dot keeps the dot on the upper
// line, whereas the whole run of spaces at a break vanishes. An empty line in the text stays as an
// empty string.
INSTANTIATE_TEST_SUITE_P(
    Messages, Wrapping,
    ::testing::Values(
        WrapCase{"FitsOnOneLine", "cannot save", "cannot save", {"cannot save"}},
        WrapCase{"BreaksAtTheLastSpaceThatFits",
                 "the disk is full now",
                 "the disk is",
                 {"the disk is", "full now"}},
        WrapCase{"KeepsItsOwnLineBreaksAndEmptyLines", "one\n\ntwo", "one two", {"one", "", "two"}},
        WrapCase{"BreaksAPathAfterItsDots", "a Level_1.skene", "Level_1.", {"a", "Level_1.", "skene"}},
        WrapCase{"BreaksAWordTooLongBetweenCharacters", "MMMMMMMMMM", "MMMM", {"MMMM", "MMMM", "MM"}},
        WrapCase{"DropsTheSpacesWhereItBreaks", "aaaa     aaaa", "aaaa", {"aaaa", "aaaa"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
