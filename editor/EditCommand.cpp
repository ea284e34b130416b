/*
 * Reads the arguments of the edit command, opens the level they name in one LevelEditor and hands
 * it to one of two drivers: the script runner when a script file is given, else the window.
 * Arguments are checked before the editor is built. A bad level, or a missing script in a build
 * with no window, ends with status 2; an exception while opening or driving the editor ends with
 * 1.
 */
#include "editor/EditCommand.h"

#include <algorithm>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>

#include "app/AssetsLocation.h"
#include "editor/EditScript.h"
#include "editor/EditorWindow.h"
#include "editor/LevelEditor.h"
#include "editor/WorldGround.h"
#include "platform/json/AssetError.h"

namespace editor {

int RunEdit(int argc, const char* const* argv) {
    CLI::App cli("Make and change levels: skyhand edit [--script FILE] [LEVEL]", "skyhand edit");
    std::string script;
    std::string levelText = "new";
    std::string assets;
    cli.add_option("--script", script,
                   "Apply the editor commands of FILE headless (docs/editor.md); without it the editor opens "
                   "its window");
    bool hidden = false;
    cli.add_flag("--hidden", hidden, "With the window: never show it (tests under a virtual display)");
    EditorWindowOptions window;
    // hardware_concurrency may return 0 when the count is unknown; the clamp then still gives one
    // worker. 6 processors give 3, 16 give 8 and are cut to 4.
    window.labWorkers = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
    cli.add_option(
           "--lab-jobs", window.labWorkers,
           "With the window: worker processes of the lab panel (default: half the processors, at most "
           "4; 0: no lab)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("level", levelText, "A level of the catalogue by number, or new (the default)");
    cli.add_option("--assets", assets, "The game's assets folder");
    // Declared only so that the parser takes these options; CLI11 refuses an option it does not
    // know.
    std::string ignoredDataDir;
    bool ignoredDev = false;
    cli.add_option("--data-dir", ignoredDataDir, "Ignored: the editor keeps no progress");
    cli.add_flag("--dev", ignoredDev, "Ignored by the editor");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives here as a ParseError; exit prints the fitting text and
        // gives the status.
        return cli.exit(e);
    }
    int level = 0;
    if (levelText != "new") {
        try {
            std::size_t used = 0;
            level = std::stoi(levelText, &used);
            // stoi stops at the first character that is no digit, so "12x" gives 12 with used at 2
            // of 3 and is refused here. Its own exceptions, for no number or one out of range,
            // reach the same message.
            if (used != levelText.size() || level < 1)
                throw std::invalid_argument(levelText);
        } catch (const std::exception&) {
            std::cerr << "skyhand edit: LEVEL: expected a level number or new, not '" << levelText << "'\n";
            return 2;
        }
    }
#ifndef SKYHAND_HAS_DESKTOP
    if (script.empty()) {
        std::cerr << "skyhand edit: this build has no window; give the commands with --script FILE "
                     "(docs/editor.md)\n";
        return 2;
    }
#endif
    try {
        const std::filesystem::path assetsDir = app::FindAssets(assets);
        // Level 0 stands for a new level, which is why a typed 0 is refused above.
        LevelEditor editor(assetsDir, level, [assetsDir](const std::string& location) {
            return std::make_unique<WorldGround>(assetsDir, location);
        });
#ifdef SKYHAND_HAS_DESKTOP
        window.hidden = hidden;
        if (script.empty())
            return RunEditorWindow(editor, window, std::cout, std::cerr);
#endif
        return RunEditScript(editor, script, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "skyhand edit: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace editor
