/*
 * Runs Printable over a table of texts and compares the whole result with the expected one. A row
 * becomes its own test, so a failure names the kind of text that broke.
 */
#include "platform/log/Printable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct PrintableCase {
    // Becomes the test's name suffix, so it has to be unique in the table and made of letters and
    // digits.
    const char* name;
    std::string text;
    std::string shown;
};

// GoogleTest finds this by argument lookup and prints the name instead of the struct's raw bytes.
void PrintTo(const PrintableCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintableTest : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTest, ShowsControlCharactersAsEscapesAndKeepsTheRest) {
    EXPECT_EQ(platform::Printable(GetParam().text), GetParam().shown);
}

// The zero-byte row passes its length, 4, since a plain literal would end at the zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableTest,
    ::testing::Values(PrintableCase{"Plain", "Level 3: ok", "Level 3: ok"},
                      PrintableCase{"TerminalSequences", "\x1b[2J\x1b]0;owned\a", "\\x1b[2J\\x1b]0;owned\\a"},
                      PrintableCase{"LineBreaks", "a\rb\nc\td", "a\\rb\\nc\\td"},
                      PrintableCase{"Backslash", "C:\\x1b", "C:\\\\x1b"},
                      PrintableCase{"NulAndDelete", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
                      PrintableCase{"Utf8", "h\xc3\xa9ros \xe2\x86\x92 \xc4\x81",
                                    "h\xc3\xa9ros \xe2\x86\x92 \xc4\x81"},
                      PrintableCase{"C1Controls",
                                    "\xc2\x9b"
                                    "2J \x9b"
                                    "2J",
                                    "\\xc2\\x9b"
                                    "2J \\x9b"
                                    "2J"},
                      PrintableCase{"BrokenUtf8", "\xc3(\xe2\x86", "\\xc3(\\xe2\\x86"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
