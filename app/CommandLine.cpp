/*
 * Turns argv into AppOptions with CLI11. Options are bound to the fields by reference, so a field
 * keeps its default unless its option is given, and values are checked while parsing. The
 * subcommand is read only after a successful parse. An empty result tells RunCommandLine to go on
 * to Run, while a number is the exit code to stop with.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <ostream>

#include "app/CommandLineChecks.h"
#include "platform/input/Screen.h"

namespace app {

std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                                    std::ostream& err) {
    CLI::App cli{"Skyhand: lift your heroes, carry them through the air and drop them into the fight.",
                 "skyhand"};
    cli.set_version_flag("--version", std::string("skyhand ") + kVersion);
    cli.add_flag("--headless", options.headless, "Run without a window (no display or GPU needed)");
    // The check refuses 0 and text with a tail such as "5x". Without the option the field stays
    // empty, which FramesToRun turns into 0, meaning no limit.
    cli.add_option("--frames", options.frames, "Stop after N frames")
        ->check(WholeNumberFrom(1))
        ->type_name("N");
    cli.add_option("--data-dir", options.dataDir,
                   "Where progress, analytics and the log are kept (default: $XDG_DATA_HOME/skyhand, the "
                   "log in $XDG_STATE_HOME/skyhand); a missing folder is made, its parent must exist")
        ->check(FolderName("directory"))
        ->type_name("DIR");
    // An empty name is refused here because FindAssets takes an empty string to mean that no
    // folder was given.
    cli.add_option("--assets", options.assetsDir,
                   "The game's assets folder (default: the one installed beside the game)")
        ->check(FolderName("folder"))
        ->type_name("DIR");
    cli.add_flag("--dev", options.dev, "Development mode: honour the debug level override");
    cli.add_option("--levels", options.levels,
                   "Headless: how many level attempts to play, 1 or more (default 3)")
        ->check(WholeNumberFrom(1))
        ->type_name("N");
    cli.add_option(
           "--start-level", options.startLevel,
           "Store level N (1 or more) as the player's progress first (level designers: play one level)")
        ->check(WholeNumberFrom(1))
        ->type_name("N");
    // A missing file is a usage error at once, before any session is set up.
    cli.add_option("--pointer-script", options.pointerScript,
                   "Headless: timed press/move/release actions for the hand, from each level's start")
        ->check(CLI::ExistingFile);

    // Clashes with --headless are not caught by the parser: WindowRefused reports them later, also
    // with exit code 2. When both window flags are given, RunWindowed looks at fullscreen.
    cli.add_flag("--windowed", options.windowed, "Play in a window (the default when there is a display)");
    cli.add_flag("--fullscreen", options.fullscreen, "Play full screen");
    // Parsed in a callback because one text fills a pair. ValidationError is a ParseError, so a
    // bad size ends in the last handler below like other usage errors.
    cli.add_option_function<std::string>(
           "--size",
           [&options](const std::string& text) {
               const auto size = platform::ParseScreenSize(text);
               if (!size)
                   throw CLI::ValidationError(
                       "--size", "expected WIDTHxHEIGHT in pixels, such as 720x1280, not '" + text + "'");
               options.size = size;
           },
           "Window size in pixels, WxH (default 540x960)")
        ->type_name("WxH");
    cli.add_option("--screenshot", options.screenshot,
                   "Render, write the last frame to FILE as a PNG and exit");
    cli.add_flag("--pause-menu", options.pauseMenu,
                 "With --screenshot: show the pause menu over the last frame");
    cli.add_option("--record", options.record, "Record every frame's pointer and game state to FILE");
    // The pointer is kept so that --check can name this option as its requirement.
    CLI::Option* replay =
        cli.add_option("--replay", options.replay, "Play a recorded session back and check it stays the same")
            ->check(CLI::ExistingFile);
    // needs() makes --check without --replay a usage error. --time-limit in turn needs --check, so
    // it requires all three options together.
    CLI::Option* check =
        cli.add_flag("--check", options.check,
                     "With --replay: run the play lab's checks after every frame (the battlefield checks, "
                     "dead units, the time bound) and print each problem found")
            ->needs(replay);
    cli.add_option("--time-limit", options.timeLimit,
                   "With --check: game seconds a level may run without a result (default 180, as the lab's)")
        ->check(CLI::PositiveNumber)
        ->needs(check);

    // The global options (--assets, --data-dir, --dev) are taken after a subcommand too.
    cli.fallthrough();
    // A subcommand's help lists its own options, so the footer tells the user which global ones it
    // accepts.
    const std::string globalOptions =
        "Also takes the global options --assets DIR, --data-dir DIR and --dev.\n";
    // Subcommands must be created after the fallthrough() call above, since CLI11 copies that
    // setting from the parent at creation. Made earlier, they would refuse --assets after
    // "validate".
    CLI::App* validate =
        cli.add_subcommand("validate", "Check scenes, templates and assets; print every error");
    // With no paths the list stays empty, and Run then checks the baked navigation meshes as well.
    validate->add_option("paths", options.validatePaths, "Files or folders to check (default: assets/)");
    validate->footer(globalOptions);
    CLI::App* bake = cli.add_subcommand(
        "bake",
        "Build the navigation mesh of every location and write it beside its scene in the assets folder");
    bake->footer(globalOptions);
    // Listed for --help only: main() hands `skyhand lab ...` to the lab and `skyhand edit ...` to the
    // level editor before this parser runs.
    cli.add_subcommand("lab", "Play many seeded headless attempts per level and report (skyhand lab --help)");
    cli.add_subcommand("edit", "Make or change a level with editor commands (skyhand edit --help)");

    // CLI11 reports help and version requests as exceptions derived from ParseError. Their
    // handlers must stay ahead of the general one, or --help would print an error and return 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << cli.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << cli.version() << '\n';
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "skyhand: " << e.what() << "\nRun 'skyhand --help' for the options.\n";
        return 2;
    }
    // With neither subcommand parsed, the command stays at its default, Play.
    if (validate->parsed())
        options.command = Command::Validate;
    if (bake->parsed())
        options.command = Command::Bake;
    return std::nullopt;
}

}  // namespace app
