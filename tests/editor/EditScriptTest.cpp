/*
 * Pins down how the text of an edit script is parsed: a bad command must throw an EditScriptError
 * whose message opens with file, line and column, and good ones must come back as words, each with
 * its column. The bad lines form a table run through one parameterised body, so a new case needs
 * only a new row. No level is opened here; the text alone is judged.
 */
#include <gtest/gtest.h>

#include "editor/EditScript.h"

namespace editor {
namespace {

struct BadLine {
    const char* name;
    const char* text;
    const char* error;  // the start of the message
};

class BadCommand : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommand, NamesItsFileLineAndColumn) {
    try {
        ParseEditScript(GetParam().text, "make.edit");
        FAIL() << "accepted";
    } catch (const EditScriptError& e) {
        // rfind from position 0 can match only at the very start, so a row may give just the
        // opening of a message.
        EXPECT_EQ(std::string(e.what()).rfind(GetParam().error, 0), 0u) << e.what();
    }
}

// With too few arguments the column is that of the last word given: "select box 0 0 1" points at
// 16, its final 1.
INSTANTIATE_TEST_SUITE_P(
    EditScript, BadCommand,
    ::testing::Values(
        BadLine{"UnknownCommand", "place HeroSword 0 -3\n  plase HeroSword 0 -3\n",
                "make.edit:2:3: unknown command 'plase'"},
        BadLine{"UnknownStepCommand", "step   swap 1 2", "make.edit:1:8: unknown command 'step swap'"},
        BadLine{"NotANumber", "# a comment\nmove herosword_1 1,5 -3",
                "make.edit:2:18: X: expected a number, not '1,5'"},
        BadLine{"TooFewArguments", "turn herosword_1", "make.edit:1:6: turn takes 2 arguments"},
        BadLine{"TooMany", "undo now", "make.edit:1:6: undo takes 0 arguments"},
        BadLine{"FieldWithoutComponent", "set bomber_1 detectRange 5", "make.edit:1:14: COMPONENT.FIELD"},
        BadLine{"NotFinite", "place HeroSword nan -3", "make.edit:1:17: X: expected a number"},
        BadLine{"SelectOfNobody", "select", "make.edit:1:1: select takes one or more units"},
        BadLine{"BoxOfThreeCorners", "select box 0 0 1", "make.edit:1:16: select box takes 4 arguments"},
        BadLine{"ShiftByAWord", "shift far 0", "make.edit:1:7: DX: expected a number, not 'far'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditScript, ReadsCommandsWithTheirColumnsAndSkipsComments) {
    const std::vector<ScriptCommand> commands =
        ParseEditScript("# a new level\n\nplace  HeroSword -1.5 -3   # the left one\nstep add\n", "f");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[0].words, (std::vector<std::string>{"place", "HeroSword", "-1.5", "-3"}));
    // Columns count from 1 and include repeated blanks: the two spaces after place put HeroSword
    // at 8, not 7.
    EXPECT_EQ(commands[0].columns, (std::vector<int>{1, 8, 18, 23}));
    EXPECT_EQ(commands[1].words, (std::vector<std::string>{"step", "add"}));
    // Commands on several units take as many as are given; delete none: the selection.
    EXPECT_EQ(ParseEditScript("select a b c\ndelete\ndelete a b\nselect none\n", "f").size(), 4u);
}

}  // namespace
}  // namespace editor
