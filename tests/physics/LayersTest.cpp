/*
 * Checks the layer table that turns layer names into indices and indices into bit masks, and the
 * exact messages for files it refuses. Most tests parse text or load a file into a table of their
 * own. One goes through the shared current table, which LoadCurrentLayers must fill before the
 * free functions LayerIndex and LayerMask::GetMask are used.
 */
#include <gtest/gtest.h>

#include <regex>

#include "platform/physics/Layers.h"

namespace platform::physics {
namespace {

// The file name is only a label for the messages, as the text is passed in directly. When nothing
// is thrown, the returned marker matches no expected message, so a wrongly accepted text shows up
// as a failed comparison.
std::string ParseError(const std::string& text) {
    try {
        LayerTable::Parse(text, "test/layers.json");
    } catch (const LayerError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(Layers, GameFileNamesTheLayersTheGameLooksUp) {
    // The path is relative, so the test has to run from the directory that holds assets.
    const LayerTable table = LayerTable::Load("assets/layers.json");
    EXPECT_EQ(table.LayerIndex("Default"), 0);
    for (const char* name : {"Ground", "Raycast", "Obstacle", "Unit", "Effect"}) {
        const int index = table.LayerIndex(name);
        // Stops here on a missing name, so that -1 is not passed on to LayerName.
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(table.LayerName(index), name);
    }
    EXPECT_EQ(table.Mask({"Ground", "Raycast"}),
              LayerMask::Of(table.LayerIndex("Ground")) | LayerMask::Of(table.LayerIndex("Raycast")));
    EXPECT_EQ(table.LayerIndex("ground"), -1) << "names are case-sensitive";
    // A failed lookup by name gives -1 and doesn't throw, unlike Mask below.
    EXPECT_EQ(table.LayerIndex(""), -1);
}

TEST(Layers, MaskOfAnUnknownNameIsAnErrorNamingIt) {
    const LayerTable table = LayerTable::Parse(R"([{"index": 3, "name": "Ground"}])", "mine.json");
    EXPECT_EQ(table.Mask({"Ground"}).bits, 1u << 3);
    try {
        // The good name comes first to show that one unknown name fails the whole mask; no partial
        // mask is returned.
        table.Mask({"Ground", "Grond"});
        FAIL() << "no error";
    } catch (const LayerError& e) {
        EXPECT_NE(std::string(e.what()).find("\"Grond\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("mine.json"), std::string::npos) << e.what();
    }
}

TEST(Layers, CurrentTableServesTheGameCode) {
    LoadCurrentLayers("assets/layers.json");
    EXPECT_EQ(LayerIndex("Ground"), CurrentLayers().LayerIndex("Ground"));
    EXPECT_EQ(LayerMask::GetMask({"Ground"}), LayerMask::Of(LayerIndex("Ground")));
    EXPECT_THROW(LayerMask::GetMask({"NoSuchLayer"}), LayerError);
}

TEST(Layers, MaskBits) {
    // Bit 31 is the highest in the mask, so a mask built from a signed shift or a shorter range
    // would fail here.
    EXPECT_TRUE(LayerMask::Of(31).Contains(31));
    EXPECT_FALSE(LayerMask::Of(31).Contains(30));
    // An index outside 0 to 31 gives an empty mask, where a plain shift by 32 or -1 would be
    // undefined. So the -1 of a failed lookup selects no layer.
    EXPECT_EQ(LayerMask::Of(32), LayerMask::None());
    EXPECT_EQ(LayerMask::Of(-1), LayerMask::None());
    EXPECT_FALSE(LayerMask::Everything().Contains(32));
}

TEST(Layers, MissingFileIsNamed) {
    try {
        LayerTable::Load("no/such/layers.json");
        FAIL() << "no error";
    } catch (const LayerError& e) {
        EXPECT_NE(std::string(e.what()).find("no/such/layers.json"), std::string::npos) << e.what();
    }
}

TEST(Layers, BadFilesNameFileLineColumnAndField) {
    struct Case {
        const char* text;
        const char* expected;  // the whole message
    };
    // Columns count from 1 and point at the value at fault: in [{"index": 32 the quoted key fills
    // columns 3 to 9, so the value starts at 12. A missing field points at the object's opening
    // brace, column 2, and a key given twice at its second appearance, column 15. The number in
    // brackets is the entry's position from 0. For duplicates the later entry is reported.
    const Case cases[] = {
        {R"({"layers": []})",
         "test/layers.json:1:1: expected a list of layers, each {\"index\": n, \"name\": \"...\"}"},
        {"[ 3 ]", "test/layers.json:1:3: [0]: expected an object with \"index\" and \"name\""},
        {R"([{"index": 0, "name": "A", "colour": 1}])", "test/layers.json:1:38: [0].colour: unknown field"},
        {R"([{"index": 0}])", "test/layers.json:1:2: [0]: missing \"name\""},
        {R"([{"name": "A"}])", "test/layers.json:1:2: [0]: missing \"index\""},
        {R"([{"index": 32, "name": "A"}])",
         "test/layers.json:1:12: [0].index: expected a whole number from 0 to 31"},
        {R"([{"index": -1, "name": "A"}])",
         "test/layers.json:1:12: [0].index: expected a whole number from 0 to 31"},
        {R"([{"index": 1.5, "name": "A"}])",
         "test/layers.json:1:12: [0].index: expected a whole number from 0 to 31"},
        {R"([{"index": "1", "name": "A"}])",
         "test/layers.json:1:12: [0].index: expected a whole number from 0 to 31"},
        {R"([{"index": 1, "name": ""}])", "test/layers.json:1:23: [0].name: expected a non-empty string"},
        {R"([{"index": 1, "name": null}])", "test/layers.json:1:23: [0].name: expected a non-empty string"},
        // An escaped quote inside an earlier string must not throw the column off.
        {R"([{"name": "a\"b", "index": 40}])",
         "test/layers.json:1:28: [0].index: expected a whole number from 0 to 31"},
        {"[\n {\"index\": 1, \"name\": \"A\"},\n {\"index\": 1, \"name\": \"B\"}\n]",
         "test/layers.json:3:12: [1].index: layer 1 is already named \"A\""},
        {"[\n {\"index\": 1, \"name\": \"A\"},\n {\"index\": 2, \"name\": \"A\"}\n]",
         "test/layers.json:3:23: [1].name: layer name \"A\" is already used by layer 1"},
        {R"([{"index": 1, "index": 2, "name": "A"}])", "test/layers.json:1:15: field 'index' given twice"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseError(c.text), c.expected) << c.text;
}

TEST(Layers, SyntaxErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* expected;  // a pattern for the whole message
    };
    // These are patterns because part of each message is the JSON parser's own wording. The file
    // and line are always fixed; the column is left open where only the line matters.
    const Case cases[] = {
        {"[\n  {\"index\": 0, \"name\": \"Default\"},\n  {\"index\": 1 \"name\": \"Ground\"}\n]",
         R"(^test/layers\.json:3:\d+: syntax error .*expected '[}]')"},
        {"[\n  {\"index\": 0, \"name\": \"Default\"},\n  {\"index\": 1, \"name\": tru}\n]",
         R"(^test/layers\.json:3:\d+: syntax error .*invalid literal)"},
        // A trailing comma is only noticed at the bracket that follows it, on the next line.
        {"[\n  {\"index\": 0, \"name\": \"Default\"},\n]",
         R"(^test/layers\.json:3:1: syntax error .*unexpected '\x5d')"},  // ']': libc++ refuses it bare
        {"", R"(^test/layers\.json:1:1: syntax error .*end of input)"},
    };
    for (const Case& c : cases) {
        const std::string error = ParseError(c.text);
        // A search rather than a full match: the caret ties the pattern to the start, and text
        // after the last matched words may vary.
        EXPECT_TRUE(std::regex_search(error, std::regex(c.expected))) << error;
    }
}

}  // namespace
}  // namespace platform::physics
