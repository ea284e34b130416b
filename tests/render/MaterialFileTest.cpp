/*
 * Checks reading a material from JSON and looking up its colours. Parse runs text through the same
 * two stages as a file, the JSON document and then Material::FromJson, so both syntax and field
 * errors carry the file name and position. The last test builds a Material directly, to check what
 * a missing colour gives.
 */
#include <gtest/gtest.h>

#include "platform/json/AssetError.h"
#include "platform/json/JsonDocument.h"
#include "platform/log/CaptureLogSink.h"
#include "platform/render/Material.h"

namespace {

using namespace platform;

constexpr const char* kFile = "assets/Materials/Hero.mat";

// Two paths go in: kFile is the one that errors name, while the "Assets/..." one becomes the
// material's asset path.
Material Parse(const std::string& text) {
    const json::Document doc = json::Document::Parse(text, kFile);
    return Material::FromJson(doc.root(), kFile, "Assets/Materials/Hero.mat");
}

TEST(MaterialFileTest, ReadsShaderAndColoursWithAlphaDefaultingToOne) {
    const Material m =
        Parse(R"({"shader": "Unlit", "colors": {"_BaseColor": [0.5, 0.25, 1], "_Rim": [1, 2, 0, 0.5]}})");
    // The name is the file name without its folder and extension.
    EXPECT_EQ(m.name(), "Hero");
    EXPECT_EQ(m.assetPath(), "Assets/Materials/Hero.mat");
    EXPECT_EQ(m.shader, "Unlit");
    EXPECT_FALSE(m.IsInstance());
    EXPECT_EQ(m.GetColor("_BaseColor"), (Color{0.5f, 0.25f, 1, 1}));
    // Bright colours above 1 are kept as written.
    EXPECT_EQ(m.GetColor("_Rim"), (Color{1, 2, 0, 0.5f}));
    EXPECT_EQ(m.colors().size(), 2u);
}

TEST(MaterialFileTest, ErrorsNameFileLineColumnAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Lines and columns count from 1: in the second line of the number case, two spaces, the
    // quoted key, a colon and a space put the 3 at column 13. A wrong value is reported where it
    // stands, an unknown field at its key, and a missing field at the start of the object.
    const Case cases[] = {
        {"[1, 2]", "assets/Materials/Hero.mat:1:1: expected an object"},
        {R"({"colors": {}})", "assets/Materials/Hero.mat:1:1: shader: missing"},
        {"{\n  \"shader\": 3\n}", "assets/Materials/Hero.mat:2:13: shader: expected a string, got a number"},
        {"{\n  \"shader\": \"Litt\"\n}",
         "assets/Materials/Hero.mat:2:13: shader: unknown shader 'Litt' (known: Lit, Unlit)"},
        {R"({"shader": "Lit", "colors": [1]})", "assets/Materials/Hero.mat:1:29: colors: expected an object"},
        {R"({"shader": "Lit", "colors": {"_BaseColor": [1, 1]}})",
         "assets/Materials/Hero.mat:1:44: colors._BaseColor: expected a colour [r, g, b] or [r, g, b, a]"},
        {"{\"shader\": \"Lit\",\n \"colors\": {\"_BaseColor\": [1, \"red\", 1]}}",
         "assets/Materials/Hero.mat:2:31: colors._BaseColor[1]: expected a number, got a string"},
        {R"({"shader": "Lit", "colors": {"_BaseColor": [1, 1, -0.5]}})",
         "colors._BaseColor[2]: a colour channel cannot be negative"},
        {"{\"shader\": \"Lit\",\n \"colour\": {}}", "assets/Materials/Hero.mat:2:2: colour: unknown field"},
        {"{\"shader\": \"Lit\",}", "assets/Materials/Hero.mat:1:"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const AssetError& e) {
            // Matched as a part of the message, so a case may leave out the position or stop after
            // the line number, as the one with the trailing comma does.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "text: " << c.text << "\nmessage: " << e.what();
        }
    }
}

TEST(MaterialFileTest, MissingColourReadsTransparentBlackAndWarnsOnce) {
    Material m("Stone", "Lit");
    CaptureLogSink log;
    ScopedLogSink scoped(log);
    EXPECT_EQ(m.GetColor("_BaseColor"), (Color{0, 0, 0, 0}));
    // A repeated read of the same missing colour must stay silent; the comparison below allows
    // exactly one line.
    m.GetColor("_BaseColor");
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{"Material 'Stone' has no colour property '_BaseColor'"});
    // Setting creates the property if it is missing, so the read after it finds the colour.
    m.SetColor("_BaseColor", {1, 0, 0, 1});
    EXPECT_EQ(m.GetColor("_BaseColor"), (Color{1, 0, 0, 1}));
}

}  // namespace
