/*
 * Runs app::ParseCommandLine on literal argument lists and checks its three results: the optional
 * exit code, the filled options and the text on the two streams. An empty exit code means parsing
 * succeeded and the program goes on, 0 means help or version was printed, and 2 means the
 * arguments were refused. The tests go through Parse, which starts from fresh options and streams,
 * so no case sees what another left behind.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"

namespace {

struct Parsed {
    std::optional<int> exit;
    app::AppOptions options;
    std::string out, err;
};

Parsed Parse(std::vector<const char*> args) {
    // A command line carries the program name at index 0, so it goes in front of the caller's
    // arguments. The vector is a copy, which is why a test can still print args[0] as the option
    // it passed.
    args.insert(args.begin(), "skyhand");
    Parsed p;
    std::ostringstream out, err;
    p.exit = app::ParseCommandLine(static_cast<int>(args.size()), args.data(), p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(CommandLineTest, HelpAndVersionPrintToStdoutAndExitZero) {
    const Parsed help = Parse({"--help"});
    // An optional without a value does not equal 0, so this also fails if parsing merely went on.
    EXPECT_EQ(help.exit, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_NE(help.out.find("validate"), std::string::npos);
    EXPECT_TRUE(help.err.empty());

    const Parsed version = Parse({"--version"});
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, std::string("skyhand ") + app::kVersion + "\n");
}

TEST(CommandLineTest, UsageErrorsGoToStderrWithExitTwo) {
    // An empty data directory would otherwise fall back to the player's own profile.
    for (auto args : {std::vector<const char*>{"--bogus"},
                      {"--frames", "-3"},
                      {"--frames", "many"},
                      {"--data-dir", ""},
                      {"--data-dir="},
                      {"--assets", ""}}) {
        const Parsed p = Parse(args);
        EXPECT_EQ(p.exit, 2) << args[0];
        EXPECT_TRUE(p.out.empty());
        EXPECT_NE(p.err.find("skyhand: "), std::string::npos);
    }
}

TEST(CommandLineTest, WindowSizeIsReadAndMalformedSizesAreRefused) {
    const Parsed tall = Parse({"--size", "720x1280"});
    // Tests that the optional is empty, not that the code is zero: an exit code of 0 would count
    // as true and fail here.
    EXPECT_FALSE(tall.exit);
    EXPECT_EQ(tall.options.size, (std::pair{720, 1280}));
    EXPECT_FALSE(Parse({}).options.size);

    // Covers a missing side, a zero or negative side, a third number, a side that is too large and
    // a space inside a number.
    for (const char* bad :
         {"banana", "720x", "x1280", "0x100", "-5x100", "720x1280x3", "99999x10", "7 20x1280"}) {
        const Parsed p = Parse({"--size", bad});
        EXPECT_EQ(p.exit, 2) << bad;
        EXPECT_NE(p.err.find("--size"), std::string::npos) << p.err;
        EXPECT_NE(p.err.find(bad), std::string::npos) << p.err;
    }
}

TEST(CommandLineTest, OptionsAndTheValidateCommand) {
    const Parsed play = Parse({"--headless", "--frames", "120", "--data-dir", "/tmp/x", "--dev"});
    EXPECT_FALSE(play.exit);
    EXPECT_TRUE(play.options.headless);
    EXPECT_EQ(play.options.frames, 120);
    EXPECT_EQ(play.options.dataDir, "/tmp/x");
    EXPECT_TRUE(play.options.dev);
    EXPECT_EQ(play.options.command, app::Command::Play);

    const Parsed validate = Parse({"validate", "assets/Scenes", "assets/Templates"});
    EXPECT_FALSE(validate.exit);
    EXPECT_EQ(validate.options.command, app::Command::Validate);
    EXPECT_EQ(validate.options.validatePaths,
              (std::vector<std::string>{"assets/Scenes", "assets/Templates"}));
}

// A value out of range is answered in plain words: what is allowed and what was given.
TEST(CommandLineTest, OutOfRangeNumbersSayWhatIsAllowed) {
    struct Case {
        const char* option;
        const char* value;
    };
    // "2.5" and "1e3" are numbers but not in whole-number form, and the last value, twenty nines,
    // exceeds even an unsigned 64-bit integer (about 1.8e19).
    for (const Case c : {Case{"--levels", "0"},
                         {"--start-level", "0"},
                         {"--frames", "-3"},
                         {"--levels", "2.5"},
                         {"--levels", "1e3"},
                         {"--start-level", "99999999999999999999"}}) {
        const Parsed p = Parse({c.option, c.value});
        EXPECT_EQ(p.exit, 2) << c.option << " " << c.value;
        EXPECT_NE(
            p.err.find(std::string(c.option) + ": expected a whole number from 1 up, not '" + c.value + "'"),
            std::string::npos)
            << p.err;
        // A double turned to text with six decimals reads "1.000000". None of the values above
        // contains six zeros in a row, so a match can only come from the message's own wording.
        EXPECT_EQ(p.err.find("000000"), std::string::npos) << "bounds printed as doubles: " << p.err;
    }
}

// --assets, --data-dir and --dev are taken before or after any subcommand.
TEST(CommandLineTest, EverySubcommandTakesTheGlobalOptions) {
    for (const char* command : {"validate", "bake"}) {
        const Parsed after = Parse({command, "--assets", "/a", "--data-dir", "/d", "--dev"});
        EXPECT_FALSE(after.exit) << command << ": " << after.err;
        EXPECT_EQ(after.options.assetsDir, "/a") << command;
        EXPECT_EQ(after.options.dataDir, "/d") << command;
        EXPECT_TRUE(after.options.dev) << command;
        const Parsed before = Parse({"--assets", "/a", command});
        EXPECT_FALSE(before.exit) << command << ": " << before.err;
        EXPECT_EQ(before.options.assetsDir, "/a") << command;
    }
    // The loop checks only the shared options, so the command itself is checked here.
    EXPECT_EQ(Parse({"bake", "--assets", "/a"}).options.command, app::Command::Bake);
}

}  // namespace
