#pragma once
// Editor commands from a text file, one a line, applied in order to a level (docs/editor.md
// lists them). The whole file is read and checked first, so a misspelt command stops the run
// before anything is changed or saved; a command that cannot be done (a unit that is not there,
// no room at a point) stops it where it stands. Every error reads "FILE:LINE:COLUMN: problem".

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace editor {

class LevelEditor;

struct ScriptCommand {
    int line = 0;
    std::vector<std::string> words;
    std::vector<int> columns;  // 1-based, one per word
};

// Throws EditScriptError with the file, line and column of the first bad command.
std::vector<ScriptCommand> ParseEditScript(const std::string& text, const std::string& file);

class EditScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs the file's commands on `level`, reporting each change to `out`. Returns 0, or 1 after
// writing the first error to `err`.
int RunEditScript(LevelEditor& level, const std::filesystem::path& file, std::ostream& out,
                  std::ostream& err);

}  // namespace editor
