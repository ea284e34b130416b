// Positions recorded for values are where the value starts, whatever precedes it.

#include <gtest/gtest.h>

#include "platform/json/AssetError.h"
#include "platform/json/JsonDocument.h"

namespace scenes_test {
namespace {

using platform::AssetError;
using platform::json::Document;
using platform::json::Position;

TEST(JsonDocument, RecordsWhereEachValueStarts) {
    const Document doc = Document::Parse(
        "{ \"a\": 12,\n"
        "  \"s\": \"x\\\"y\\\\\",  \"t\": true,\n"
        "\t\"list\": [1.5e3, null, {\"k\": -7}],\n"
        "  \"big\": 18446744073709551615 }",
        "f.json");
    const auto& root = doc.root();
    EXPECT_EQ(root.position(), (Position{1, 1}));
    EXPECT_EQ(root.Find("a")->position(), (Position{1, 8}));
    EXPECT_EQ(root.Find("a")->AsInteger(), 12);
    EXPECT_EQ(root.Find("s")->position(), (Position{2, 8}));
    EXPECT_EQ(root.Find("s")->AsString(), "x\"y\\");
    EXPECT_EQ(root.Find("t")->position(), (Position{2, 24}));
    EXPECT_EQ(root.FindMember("list")->keyPosition, (Position{3, 2}));
    const auto& list = root.Find("list")->Items();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].position(), (Position{3, 11}));
    EXPECT_EQ(list[0].AsDouble(), 1500);
    EXPECT_FALSE(list[0].IsInteger());
    EXPECT_EQ(list[1].position(), (Position{3, 18}));
    EXPECT_EQ(list[2].position(), (Position{3, 24}));
    EXPECT_EQ(list[2].Find("k")->position(), (Position{3, 30}));
    EXPECT_FALSE(root.Find("big")->IntegerFits());
    // Members keep the order they were written in.
    ASSERT_EQ(root.Members().size(), 5u);
    EXPECT_EQ(root.Members()[1].key, "s");
}

// The keys of a large object, "k0" to "k39", then "k3" once more near its end.
std::string LargeObjectWithARepeatedKey() {
    std::string text = "{";
    for (int i = 0; i < 40; ++i)
        text += "\"k" + std::to_string(i) + "\": 0, ";
    return text + "\"k3\": 1}";
}

TEST(JsonDocument, RefusesWhatWouldBeSilentlyWrongOrUnbounded) {
    const std::string large = LargeObjectWithARepeatedKey();
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"{\"a\": 1,\n \"a\": 2}", "f.json:2:2: field 'a' given twice"},
        // Past the few keys an object is searched for, its keys are looked up by their hashes.
        {large, "f.json:1:" + std::to_string(large.size() - 7) + ": field 'k3' given twice"},
        {"[1, 2", "f.json:1:6: syntax error while parsing array - unexpected end of input; expected ']'"},
        {"{\"a\": 1e999}", "f.json:1:7: number overflow parsing '1e999'"},
        {std::string(200, '[') + std::string(200, ']'), "f.json:1:129: nested deeper than 128 levels"},
        {"",
         "f.json:1:1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
         "literal"},
    };
    for (const auto& c : cases) {
        try {
            Document::Parse(c.text, "f.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace scenes_test
