/*
 * Checks the stored text form of level parameters, "key=value" pieces joined by semicolons, in
 * both directions, together with the ordered map and the enum naming behind it. Formatting writes
 * every value as text, so the type is not stored: the number 4 goes out as "4" and is parsed back
 * as the string "4". AsTexts flattens a parsed map into pairs, which lets a single comparison
 * cover keys, values and order.
 */
#include "analytics/StoredLevelParams.h"

#include <gtest/gtest.h>

#include "analytics/AnalyticsEnums.h"

namespace {

using namespace Quenda::Analytics;
using Texts = std::vector<std::pair<std::string, std::string>>;

// A value of another type is reported under its key without stopping the loop, so the caller still
// compares the whole list.
Texts AsTexts(const ParameterMap& params) {
    Texts texts;
    for (const auto& [key, value] : params) {
        EXPECT_TRUE(std::holds_alternative<std::string>(value)) << key << " is read back as text";
        texts.emplace_back(key, ValueText(value));
    }
    return texts;
}

TEST(StoredLevelParams, FormatJoinsKeyEqualsValueTextWithSemicolons) {
    ParameterMap params;
    params.Add("level_number", 4);
    params.Add("level_name", std::string("Level_4"));
    // NameValue gives a plain string and EnumValue an enum value with its type and number, yet
    // both are written as the bare member name.
    params.Add("level_diff", NameValue(LevelDifficult::standard));
    params.Add("level_type", EnumValue(LevelType::boss));
    EXPECT_EQ(FormatStoredLevelParams(params),
              "level_number=4;level_name=Level_4;level_diff=standard;level_type=boss");
    EXPECT_EQ(FormatStoredLevelParams(ParameterMap{}), "");
}

TEST(StoredLevelParams, ParseReadsPiecesInOrderAsTexts) {
    const std::pair<const char*, Texts> cases[] = {
        {"level_number=4;level_name=Level_4", {{"level_number", "4"}, {"level_name", "Level_4"}}},
        {";;a=1;;b=2;", {{"a", "1"}, {"b", "2"}}},
        {"level_name=Level=4;x=1", {{"level_name", "Level"}, {"x", "1"}}},  // text after a second "=" is lost
        {"a=", {{"a", ""}}},
        {"=b", {{"", "b"}}},
        {";", {}},
    };
    for (const auto& [stored, expected] : cases)
        EXPECT_EQ(AsTexts(ParseStoredLevelParams(stored)), expected) << stored;
}

TEST(StoredLevelParams, ParseFailsOnAPieceWithoutEqualsOrARepeatedKey) {
    // Semicolons in a value are not escaped: "level_name=A;B" splits in two, and "B" has no equals
    // sign.
    for (const char* stored : {"level_number", "a=1;broken;b=2", "a=1;a=2", "level_name=A;B;level=1"}) {
        EXPECT_THROW(ParseStoredLevelParams(stored), StoredLevelParamsError) << stored;
    }
    try {
        ParseStoredLevelParams("a=1;b=2;a=3");
    } catch (const StoredLevelParamsError& e) {
        // Pieces are counted from 1.
        EXPECT_STREQ(
            e.what(),
            "stored level-start parameters \"a=1;b=2;a=3\", piece 3 \"a=3\": key \"a\" occurs twice");
    }
}

TEST(ParameterMap, KeysAreUniqueAndKeepTheirOrder) {
    ParameterMap params;
    params.Add("z", 1);
    params.Add("a", std::string("x"));
    // The refused Add leaves the map as it was: two entries, with "z" still 1.
    EXPECT_THROW(params.Add("z", 2), std::invalid_argument);
    ASSERT_EQ(params.Count(), 2u);
    EXPECT_EQ(params.Entries()[0].first, "z");
    EXPECT_EQ(params.Entries()[1].first, "a");
    EXPECT_EQ(ValueText(*params.Find("z")), "1");
    EXPECT_EQ(params.Find("missing"), nullptr);
}

TEST(AnalyticsEnums, NamesAreTheMembersAsSpelled) {
    EXPECT_EQ(Name(AdResult::not_available), "not_available");
    EXPECT_EQ(Name(UnlockType::random_coins), "random_coins");
    EXPECT_EQ(Name(RateUsReason::new_player), "new_player");
    EXPECT_EQ(Name(AdWatchResult::canceled), "canceled");
    // A number that has no member is named by its digits.
    EXPECT_EQ(Name(static_cast<LevelResult>(9)), "9");
    EXPECT_EQ(EnumValue(LevelResult::leave), Value(platform::AnalyticsEnum{"LevelResult", "leave", 2}));
    EXPECT_EQ(NameValue(SkinType::head), Value(std::string("head")));
}

}  // namespace
