#pragma once
// The level being edited: its scene (units in one "Step_k" group per step) and its catalogue
// entry (location and step records), changed by editor commands. Every change is undoable and a
// change that fails changes nothing. Saving writes both files in the house layout (LevelText.h),
// each atomically, keeping every other level of the catalogue as it is on disk at that moment.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/LevelGround.h"
#include "editor/LevelText.h"

namespace editor {

// A command that cannot be done. `argument` is the 0-based argument at fault (-1: the command).
class EditError : public std::runtime_error {
public:
    EditError(const std::string& message, int argument = -1)
        : std::runtime_error(message), argument_(argument) {}
    int argument() const { return argument_; }

private:
    int argument_;
};

// Makes the ground of a location (by project path); the editor asks again when it changes.
using GroundMaker = std::function<std::unique_ptr<LevelGround>(const std::string& locationPath)>;

struct UnitView {
    std::string id;
    std::string templateName;  // "HeroSword"
    int step = 0;              // 0-based
    platform::Vector3 position{0, 0, 0};
    float turn = 0;  // degrees about the vertical
};

class LevelEditor {
public:
    static constexpr int kMaxSteps = 4;  // every location is four steps deep
    static constexpr float kStepDepth = 20;

    // Opens catalogue level `level` (1-based), or a new level (0) at the end of the catalogue on
    // the first location. Throws AssetError for unreadable files, EditError for a level that is
    // not in the catalogue.
    LevelEditor(std::filesystem::path assetsDir, int level, GroundMaker makeGround);
    ~LevelEditor();

    int level() const { return level_; }
    const Json& scene() const { return state_.scene; }
    const Json& entry() const { return state_.entry; }
    std::vector<UnitView> Units() const;
    int StepCount() const;
    const std::filesystem::path& assetsDir() const { return assetsDir_; }
    LevelGround& ground();

    // --- changes (each one undoable) ---
    // Places a unit template ("HeroSword") at (x, z), in the step holding z; returns its id.
    std::string Place(const std::string& templateName, float x, float z);
    void Move(const std::string& id, float x, float z);
    void Turn(const std::string& id, float degrees);
    void Delete(const std::string& id);
    // The same for several units at once, as one change: each moved by (dx, dz) and put down by
    // the landing rule; turned by `degrees` about the middle of the group (places and facings:
    // a formation keeps its shape; one unit turns where it stands); removed. A unit that cannot
    // go changes none of them.
    void MoveUnits(const std::vector<std::string>& ids, float dx, float dz);
    void TurnUnits(const std::vector<std::string>& ids, float degrees);
    void DeleteUnits(const std::vector<std::string>& ids);
    // Sets a field of the unit's component in its override ("Character", "detectRange", 5).
    void Set(const std::string& id, const std::string& component, const std::string& field, double value);
    // Appends a step after the last, laid out as the last one, one step deeper.
    void AddStep();
    // Removes step `step` (1-based) with its units; the steps after it move up one place, units
    // and all.
    void RemoveStep(int step);
    // Moves step `from` to place `to` (1-based): its units go to that place of the field and the
    // steps between shift by one.
    void MoveStep(int from, int to);
    // Moves a unit into step `step` (1-based), at the same place within it.
    void Assign(const std::string& id, int step);
    // Plays the level on another location ("Location_2" or its number).
    void SetLocation(const std::string& location);

    bool Undo();
    bool Redo();

    // Writes the scene and the catalogue. Throws platform::FileWriteError (the old files stay)
    // or EditError.
    void Save();
    // What Save would write.
    std::string SceneFileText() const;
    std::string CatalogueFileText() const;
    std::filesystem::path SceneFile() const;
    std::filesystem::path CatalogueFile() const;

private:
    struct State {
        Json scene;
        Json entry;
        bool operator==(const State&) const = default;
    };
    template <class Change>
    void Apply(Change change);
    Json& UnitById(State& state, const std::string& id, int argument) const;
    void PutOnGround(Json& unit, float x, float z, int argument);
    // Puts the unit down at (x, z), in the step that holds z.
    void PutUnit(State& state, const std::string& id, float x, float z, int xArgument, int zArgument);
    void Regroup(State& state) const;
    Json ReadCatalogue() const;

    std::filesystem::path assetsDir_;
    int level_ = 0;  // 1-based place in the catalogue
    bool isNew_ = false;
    GroundMaker makeGround_;
    std::unique_ptr<LevelGround> ground_;
    std::string groundLocation_;
    State state_;
    std::vector<State> undo_;
    std::vector<State> redo_;
};

}  // namespace editor
