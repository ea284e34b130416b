#include <gtest/gtest.h>

#include "platform/ui/TextFormat.h"

namespace {

using namespace platform;

TEST(TextFormatTest, PlaceholdersEscapesAndWhatIsKeptAsWritten) {
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"LEVEL {0}", "LEVEL 7"},
        {"{0}/{0}", "7/7"},
        {"{1} of {0}", "Hero of 7"},
        {"Level", "Level"},      // no placeholder: left as it was
        {"{{0}} {0}", "{0} 7"},  // doubled braces stand for braces
        {"{2}", "{2}"},          // no such argument
        {"{x} {0", "{x} {0"},    // not a placeholder
        {"{0:D2}", "{0:D2}"},    // format specifiers are not supported, so kept
        {"}{", "}{"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatText(c.format, 7, "Hero"), c.expected) << c.format;
}

TEST(TextFormatTest, NumbersInPlainForm) {
    EXPECT_EQ(FormatText("{0} {1} {2} {3}", -12, 1.5f, 0.1, std::string("s")), "-12 1.5 0.1 s");
    EXPECT_EQ(FormatText("{0}"), "{0}");
}

}  // namespace
