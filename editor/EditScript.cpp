/*
 * Runs a text of editor commands against a LevelEditor in two passes. The first splits the whole
 * text into words with their columns and checks each command against a table of forms; the second
 * carries the commands out in order, with one selection shared between them. The second pass
 * relies on the first for word counts and readable numbers, so commands must come from the parser.
 * Errors in either pass are reported as file, line and column, and the first one ends the run.
 */
#include "editor/EditScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "editor/LevelChecks.h"
#include "editor/LevelEditor.h"
#include "editor/Selection.h"
#include "platform/files/AtomicFile.h"
#include "platform/json/AssetError.h"

namespace editor {

namespace {

// What each command takes after its name; "step" takes a word of its own first, and so does
// "select" for "box" and "none". A last argument "ID..." is one or more words, "[ID...]" none or
// more.
const std::map<std::string, std::vector<std::string>>& Forms() {
    // A key with a space is a command of two words. The argument names do more than show usage:
    // their count is the count demanded, a name listed in IsNumberArgument must read as a number,
    // and "..." in the last name lifts the fixed count.
    static const std::map<std::string, std::vector<std::string>> forms = {
        {"place", {"TEMPLATE", "X", "Z"}},
        {"move", {"ID", "X", "Z"}},
        {"turn", {"ID", "DEGREES"}},
        {"delete", {"[ID...]"}},
        {"select", {"ID..."}},
        {"select box", {"X1", "Z1", "X2", "Z2"}},
        {"select none", {}},
        {"shift", {"DX", "DZ"}},
        {"rotate", {"DEGREES"}},
        {"set", {"ID", "COMPONENT.FIELD", "VALUE"}},
        {"assign", {"ID", "STEP"}},
        {"location", {"LOCATION"}},
        {"step add", {}},
        {"step remove", {"STEP"}},
        {"step move", {"STEP", "PLACE"}},
        {"undo", {}},
        {"redo", {}},
        {"save", {}},
        {"check", {}},
    };
    return forms;
}

bool IsNumberArgument(const std::string& name) {
    // These must match the spelling in Forms, or a bad number would pass the parser and be
    // dereferenced as empty in RunOne. STEP and PLACE are only checked as numbers here; RunOne
    // asks that they be whole.
    static const std::set<std::string> numbers = {"X",  "Z",  "DEGREES", "VALUE", "STEP", "PLACE",
                                                  "X1", "Z1", "X2",      "Z2",    "DX",   "DZ"};
    return numbers.contains(name);
}

std::string Usage() {
    std::string out;
    for (const auto& [name, args] : Forms()) {
        out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

// The entire word must be a finite number: "1.5x" leaves characters over, "+3" fails because
// from_chars takes no plus sign, and "inf" is read but then refused.
std::optional<double> ParseNumber(const std::string& word) {
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string At(const std::string& file, int line, int column) {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// Needs at least one word. Any second word joins "step", so "step foo" is looked up, and refused,
// under both words; "select" joins only box and none, so any other word after it is taken as a
// unit's ID.
std::string CommandName(const ScriptCommand& c) {
    if (c.words.size() < 2)
        return c.words[0];
    if (c.words[0] == "step" || (c.words[0] == "select" && (c.words[1] == "box" || c.words[1] == "none")))
        return c.words[0] + " " + c.words[1];
    return c.words[0];
}

// Where a command's arguments start: after its one or two words.
std::size_t FirstArgument(const std::string& name) {
    return name.find(' ') == std::string::npos ? 1 : 2;
}

std::string Place(const platform::Vector3& p) {
    std::ostringstream out;
    out << "[" << p.x << ", " << p.y << ", " << p.z << "]";
    return out.str();
}

}  // namespace

// Throws at the first faulty line, so the caller gets either all the commands or none.
std::vector<ScriptCommand> ParseEditScript(const std::string& text, const std::string& file) {
    std::vector<ScriptCommand> commands;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A # cuts the line wherever it stands, even inside a word.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        ScriptCommand c;
        c.line = number;
        for (std::size_t i = 0; i < line.size();) {
            if (std::isspace(static_cast<unsigned char>(line[i]))) {
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                ++i;
            c.words.push_back(line.substr(start, i - start));
            // Columns count bytes from 1 and stay parallel to words: "move u1 3 4" gives 1, 6, 9,
            // 11.
            c.columns.push_back(static_cast<int>(start) + 1);
        }
        // Blank and comment lines give no command, but they were counted above, so later line
        // numbers stay right.
        if (c.words.empty())
            continue;
        const std::string name = CommandName(c);
        const auto form = Forms().find(name);
        if (form == Forms().end()) {
            // After "step" the second word is the one at fault, so the error points there.
            const int column = c.words[0] == "step" && c.words.size() > 1 ? c.columns[1] : c.columns[0];
            throw EditScriptError(At(file, number, column) + "unknown command '" + name +
                                  "' (commands: " + Usage() + ")");
        }
        const std::size_t first = FirstArgument(name);
        const std::vector<std::string>& args = form->second;
        std::string usage = name;
        for (const std::string& arg : args)
            usage += " " + arg;
        // Cannot wrap below zero: a name of two words is only formed when both words are present.
        const std::size_t given = c.words.size() - first;
        const bool many = !args.empty() && args.back().find("...") != std::string::npos;
        // Only "ID..." demands a word. "[ID...]" may stay empty, and delete then works on the
        // selection.
        if (many && args.back() == "ID..." && given == 0)
            throw EditScriptError(At(file, number, c.columns.back()) + name +
                                  " takes one or more units: " + usage);
        if (!many && given != args.size()) {
            // Points at the first word too many, or at the last word when some are missing. For
            // "move u1 3 4 5" the index is 1 + 3 = 4, the "5"; for "move u1 3" it is cut to 2, the
            // "3".
            const std::size_t at = std::min(c.words.size() - 1, first + args.size());
            throw EditScriptError(At(file, number, c.columns[at]) + name + " takes " +
                                  std::to_string(args.size()) + " argument" + (args.size() == 1 ? "" : "s") +
                                  ": " + usage);
        }
        // The forms with a list of IDs have no number arguments, so they skip this.
        for (std::size_t a = 0; a < args.size() && !many; ++a) {
            if (IsNumberArgument(args[a]) && !ParseNumber(c.words[first + a]))
                throw EditScriptError(At(file, number, c.columns[first + a]) + args[a] +
                                      ": expected a number, not '" + c.words[first + a] + "'");
        }
        // Word 2 is the second argument of set. RunOne splits it at the dot without looking again.
        if (name == "set" && c.words[2].find('.') == std::string::npos)
            throw EditScriptError(At(file, number, c.columns[2]) +
                                  "COMPONENT.FIELD: expected a component and a field, "
                                  "as Character.detectRange");
        commands.push_back(std::move(c));
    }
    return commands;
}

namespace {

// The units a command on the selection works on; an error when none is selected.
std::vector<std::string> Selected(const Selection& selection) {
    // The result is a copy, so a command can still list the units after it has changed or deleted
    // them.
    if (selection.empty())
        throw EditError("no unit is selected (select ID..., or select box X1 Z1 X2 Z2)");
    return selection.ids();
}

// Carries out one parsed command and writes its result to out. An EditError may carry the index of
// the argument at fault, counted from 0 after the command's name; RunEditScript turns it into a
// column.
void RunOne(LevelEditor& level, Selection& selection, const ScriptCommand& c, std::ostream& out) {
    const std::string name = CommandName(c);
    const std::size_t first = FirstArgument(name);
    const std::vector<std::string> listed(c.words.begin() + static_cast<std::ptrdiff_t>(first),
                                          c.words.end());
    const auto word = [&](std::size_t a) { return c.words[first + a]; };
    // Dereferenced unchecked: the parser has already read this word as a number. Use it only for
    // arguments whose names are in IsNumberArgument.
    const auto number = [&](std::size_t a) { return *ParseNumber(c.words[first + a]); };
    const auto whole = [&](std::size_t a) {
        const double v = number(a);
        // "2.0" passes as 2; "2.5" is an error that points at its own argument.
        if (v != std::floor(v))
            throw EditError("expected a whole number", static_cast<int>(a));
        return static_cast<int>(v);
    };
    // Finishes the line the caller has begun, with the unit's state after the change. Steps count
    // from 0 in UnitView and from 1 in the output, so step 0 prints as 1. An ID not in the level
    // prints nothing, not even the line's end.
    const auto report = [&](const std::string& id) {
        for (const UnitView& unit : level.Units()) {
            if (unit.id == id)
                out << id << " at " << Place(unit.position) << " in step " << unit.step + 1 << "\n";
        }
    };
    if (name == "place") {
        out << "placed ";
        report(level.Place(word(0), static_cast<float>(number(1)), static_cast<float>(number(2))));
    } else if (name == "move") {
        level.Move(word(0), static_cast<float>(number(1)), static_cast<float>(number(2)));
        out << "moved ";
        report(word(0));
    } else if (name == "turn") {
        level.Turn(word(0), static_cast<float>(number(1)));
        out << "turned " << word(0) << "\n";
    } else if (name == "delete") {
        // IDs given on the line win over the selection, which is then not consulted.
        const std::vector<std::string> ids = listed.empty() ? Selected(selection) : listed;
        level.DeleteUnits(ids);
        out << "deleted";
        for (const std::string& id : ids)
            out << " " << id;
        out << "\n";
    } else if (name == "select" || name == "select box" || name == "select none") {
        if (name == "select") {
            const std::vector<UnitView> units = level.Units();
            // Every ID is checked before the selection is set, so one unknown ID leaves the old
            // selection as it was.
            for (std::size_t a = 0; a < listed.size(); ++a) {
                if (std::none_of(units.begin(), units.end(),
                                 [&](const UnitView& u) { return u.id == listed[a]; }))
                    throw EditError("no unit '" + listed[a] + "' in the level", static_cast<int>(a));
            }
            selection.Set(listed);
        } else if (name == "select box") {
            selection.Set(UnitsInBox(level, static_cast<float>(number(0)), static_cast<float>(number(1)),
                                     static_cast<float>(number(2)), static_cast<float>(number(3))));
        } else {
            selection.Clear();
        }
        out << "selected";
        for (const std::string& id : selection.ids())
            out << " " << id;
        // An empty selection is a valid result, as for a box that holds no unit, and prints
        // "selected nothing".
        out << (selection.empty() ? " nothing\n" : "\n");
    } else if (name == "shift") {
        // Taken before the level is touched, so an empty selection stops the command with nothing
        // changed.
        const std::vector<std::string> ids = Selected(selection);
        level.MoveUnits(ids, static_cast<float>(number(0)), static_cast<float>(number(1)));
        for (const std::string& id : ids) {
            out << "shifted ";
            report(id);
        }
    } else if (name == "rotate") {
        const std::vector<std::string> ids = Selected(selection);
        level.TurnUnits(ids, static_cast<float>(number(0)));
        for (const std::string& id : ids) {
            out << "rotated ";
            report(id);
        }
    } else if (name == "set") {
        const std::string path = word(1);
        // The first dot divides: "Character.detectRange" has it at 9 and gives "Character" and
        // "detectRange". Later dots would stay in the field.
        const std::size_t dot = path.find('.');
        level.Set(word(0), path.substr(0, dot), path.substr(dot + 1), number(2));
        out << "set " << word(0) << " " << path << " " << word(2) << "\n";
    } else if (name == "assign") {
        level.Assign(word(0), whole(1));
        out << "assigned ";
        report(word(0));
    } else if (name == "location") {
        level.SetLocation(word(0));
        // Prints what the level's entry now holds, not the word from the script.
        out << "location " << level.entry().at("Location").get<std::string>() << "\n";
    } else if (name == "step add") {
        level.AddStep();
        // The count is read after the addition, so the first number printed for a level of two
        // steps is 3.
        out << "added step " << level.StepCount() << "\n";
    } else if (name == "step remove") {
        level.RemoveStep(whole(0));
        out << "removed step " << word(0) << "\n";
    } else if (name == "step move") {
        level.MoveStep(whole(0), whole(1));
        out << "moved step " << word(0) << " to " << word(1) << "\n";
    } else if (name == "undo") {
        // Having nothing to undo is only reported; the script goes on. The same holds for redo.
        out << (level.Undo() ? "undone\n" : "nothing to undo\n");
    } else if (name == "redo") {
        out << (level.Redo() ? "redone\n" : "nothing to redo\n");
    } else if (name == "save") {
        level.Save();
        out << "saved level " << level.level() << ": " << level.SceneFile().string() << ", "
            << level.CatalogueFile().string() << "\n";
    } else if (name == "check") {
        // Faults are output, not an error: the run continues and can still end with status 0.
        const std::vector<UnitFault> faults = CheckUnits(level);
        for (const UnitFault& fault : faults)
            out << "check: " << fault.id << ": " << fault.message << "\n";
        out << "check: " << faults.size() << " fault" << (faults.size() == 1 ? "" : "s") << "\n";
    }
}

}  // namespace

// Returns 0 when every command succeeded, else 1 after one message on err. Commands before the
// failing one are not rolled back, so a save they made remains.
int RunEditScript(LevelEditor& level, const std::filesystem::path& file, std::ostream& out,
                  std::ostream& err) {
    const std::string label = file.string();
    // Binary mode leaves line ends as they are; the carriage return of a Windows line counts as
    // white space in the parser and drops out.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << label << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<ScriptCommand> commands;
    try {
        // Parsing the full text first means that a mistake in the last line stops the script
        // before any command has changed the level.
        commands = ParseEditScript(text.str(), label);
    } catch (const EditScriptError& e) {
        err << e.what() << "\n";
        return 1;
    }
    Selection selection;
    for (const ScriptCommand& c : commands) {
        try {
            RunOne(level, selection, c, out);
            // Delete, undo and redo can change which units exist, so the selection is brought into
            // line before the next command uses it.
            selection.Prune(level);
        } catch (const EditError& e) {
            const std::size_t first = FirstArgument(CommandName(c));
            // A negative argument means no particular word, and the error points at the command's
            // name. For "assign u1 2.5" the argument is 1, first is 1, and word 2 is the "2.5" at
            // column 11.
            const std::size_t at = e.argument() < 0 ? 0 : first + static_cast<std::size_t>(e.argument());
            // The index is held to the last word, in case an error names an argument the line does
            // not have, as delete without IDs could.
            err << At(label, c.line, c.columns[std::min(at, c.columns.size() - 1)]) << e.what() << "\n";
            return 1;
        } catch (const platform::FileWriteError& e) {
            err << At(label, c.line, c.columns[0]) << "save failed, the old files stay: " << e.what() << "\n";
            return 1;
        } catch (const platform::AssetError& e) {
            // Errors of this kind and failed writes are not tied to an argument here, so both
            // point at the command's first word.
            err << At(label, c.line, c.columns[0]) << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace editor
