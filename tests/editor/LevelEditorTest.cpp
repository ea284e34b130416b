/*
 * Drives the level editor through its public calls and compares the scene and catalogue text it
 * would write with files on disk, mostly byte for byte. Tests that change a level work on a
 * temporary copy of the assets, and the shipped files serve as the reference. The flat ground
 * makes landing points predictable, so positions can be compared exactly. The last test follows
 * one set of faults through both the editor's own checks and the validator, which reads the saved
 * files.
 */
#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>

#include <gtest/gtest.h>

#include "FlatGround.h"
#include "editor/LevelChecks.h"
#include "editor/LevelEditor.h"
#include "editor/Selection.h"
#include "platform/scenes/AssetRoot.h"
#include "tools/validate/LevelLayout.h"

namespace editor {
namespace {

// Binary mode keeps line endings as they are, which the byte comparisons rely on. A file that
// cannot be opened reads as an empty string, not as an error.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the shipped catalogue and level scenes, so saves land in a folder of the test's own.
class EditorFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running side by side out of each other's
        // folders. The copy below takes "assets" relative to the working directory, so the tests
        // must start where that folder is.
        dir_ = std::filesystem::temp_directory_path() /
               ("skyhand-editor-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::copy("assets", dir_ / "assets", std::filesystem::copy_options::recursive);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path assets() const { return dir_ / "assets"; }

    std::filesystem::path dir_;
};

// Nothing is saved here, so this test can read the shipped assets directly without a copy.
TEST(LevelEditor, EveryShippedLevelIsWrittenBackByteForByte) {
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelEditor editor("assets", level, testing::Flat());
        EXPECT_EQ(editor.SceneFileText(), Read(editor.SceneFile()));
        EXPECT_EQ(editor.CatalogueFileText(), Read(editor.CatalogueFile()));
    }
}

TEST_F(EditorFolder, AnEditChangesOnlyTheLinesOfWhatChanged) {
    // On every shipped level: one unit moved, one step's camera untouched; the files differ from
    // the shipped ones by the moved unit's line alone.
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        LevelEditor editor(assets(), level, testing::Flat());
        const std::string before = Read(editor.SceneFile());
        const UnitView unit = editor.Units().front();
        editor.Move(unit.id, unit.position.x + 0.25f, unit.position.z);
        const std::string after = editor.SceneFileText();
        std::istringstream a(before), b(after);
        std::string lineA, lineB;
        int differing = 0;
        // The loop ends with the shorter text, so a line added or lost at the end would not show
        // in the count; comparing the newline totals afterwards covers that.
        while (std::getline(a, lineA) && std::getline(b, lineB))
            differing += lineA != lineB;
        EXPECT_EQ(differing, 1);
        EXPECT_EQ(std::count(before.begin(), before.end(), '\n'),
                  std::count(after.begin(), after.end(), '\n'));
        EXPECT_EQ(editor.CatalogueFileText(), Read(editor.CatalogueFile()));
    }
}

TEST_F(EditorFolder, UndoAndRedoOfEveryChangeComeBackToTheSameBytes) {
    LevelEditor editor(assets(), 4, testing::Flat());
    const std::string scene = editor.SceneFileText();
    const std::string catalogue = editor.CatalogueFileText();
    const std::string id = editor.Place("Bomber", 2, -12);
    editor.Move(id, -2, -15);
    editor.Turn(id, 90);
    editor.Set(id, "Character", "detectRange", 5);
    editor.MoveUnits({"herosword_1", "herosword_2"}, 0.5f, -1);
    editor.TurnUnits({"herosword_1", "herosword_2", "heroarcher_1"}, 45);
    editor.DeleteUnits({"herosword_2", "enemysword_4"});
    editor.AddStep();
    // Order matters from here: step 3 exists only since AddStep. Moving it to the front makes the
    // old step 1 number 2, which RemoveStep then drops, so enemysword_3 from the old step 2 is
    // still there for the final Delete.
    editor.Assign(id, 3);
    editor.MoveStep(3, 1);
    editor.RemoveStep(2);
    editor.SetLocation("3");
    editor.Delete("enemysword_3");
    const std::string editedScene = editor.SceneFileText();
    const std::string editedCatalogue = editor.CatalogueFileText();
    int undone = 0;
    while (editor.Undo())
        ++undone;
    // One undo for each of the 13 calls above; a group call counts once however many units it
    // names.
    EXPECT_EQ(undone, 13);
    EXPECT_EQ(editor.SceneFileText(), scene);
    EXPECT_EQ(editor.CatalogueFileText(), catalogue);
    while (editor.Redo()) {
    }
    EXPECT_EQ(editor.SceneFileText(), editedScene);
    EXPECT_EQ(editor.CatalogueFileText(), editedCatalogue);
    // Saved, undone to the start and saved again: the shipped files come back.
    editor.Save();
    // Undo has to reach back past a save, so saving must keep the history.
    while (editor.Undo()) {
    }
    editor.Save();
    // Compared with the shipped files, because the copies in the test's folder have been
    // overwritten twice by now.
    EXPECT_EQ(Read(editor.SceneFile()), Read("assets/Scenes/Level_4.skene"));
    EXPECT_EQ(Read(editor.CatalogueFile()), Read("assets/Resources/Levels.asset"));
}

// MoveStep and RemoveStep number steps from 1, while UnitView::step counts from 0. Swapping the
// two steps shifts their units by 20 in z: -34 becomes -14 and -3 becomes -23.
TEST_F(EditorFolder, StepsMoveTheirUnitsWithThem) {
    LevelEditor editor(assets(), 4, testing::Flat());
    // Step 2's units go first and step 1's second, each at the same place within its step.
    editor.MoveStep(2, 1);
    for (const UnitView& unit : editor.Units()) {
        if (unit.id == "enemysword_3")  // was at z -34 in step 2
            EXPECT_EQ(std::make_pair(unit.step, unit.position.z), std::make_pair(0, -14.0f));
        if (unit.id == "herosword_1")  // was at z -3 in step 1
            EXPECT_EQ(std::make_pair(unit.step, unit.position.z), std::make_pair(1, -23.0f));
    }
    editor.RemoveStep(1);
    EXPECT_EQ(editor.StepCount(), 1);
    for (const UnitView& unit : editor.Units())
        EXPECT_FALSE(unit.id == "enemysword_3") << "the removed step's units go with it";
}

TEST_F(EditorFolder, EveryUnitTemplatePlacesAHostageToo) {
    // A hostage's template copies the hero swordsman's and says it is held.
    LevelEditor editor(assets(), 0, testing::Flat());
    // All six go to the same point: placing does not refuse a spot that is already taken.
    for (const char* unit :
         {"HeroSword", "HeroArcher", "HostageSword", "EnemySword", "EnemyArcher", "Bomber"})
        EXPECT_NO_THROW(editor.Place(unit, 0, -10)) << unit;
    EXPECT_EQ(editor.Units().size(), 6u);
}

TEST_F(EditorFolder, ASelectionMovesAndTurnsAsAGroup) {
    LevelEditor editor(assets(), 4, testing::Flat());
    // Level 4's heroes: swordsmen at (-1.5, -3) and (1.5, -3) facing 180, the archer at (0, -1.5).
    const std::vector<std::string> heroes = UnitsInBox(editor, -2, -4, 2, -1);
    ASSERT_EQ(heroes, (std::vector<std::string>{"herosword_1", "herosword_2", "heroarcher_1"}));
    // A missing id gives turn -1, which matches none of the turns expected below, so a failed
    // lookup cannot pass as a unit standing at the origin.
    const auto place = [&](const std::string& id) {
        for (const UnitView& unit : editor.Units()) {
            if (unit.id == id)
                return std::make_tuple(unit.position.x, unit.position.z, unit.turn);
        }
        return std::make_tuple(0.0f, 0.0f, -1.0f);
    };
    editor.MoveUnits(heroes, 1, -2);
    EXPECT_EQ(place("herosword_1"), std::make_tuple(-0.5f, -5.0f, 180.0f));
    EXPECT_EQ(place("heroarcher_1"), std::make_tuple(1.0f, -3.5f, 180.0f));
    // A half turn about their middle (x 1, z -4.5): each stands mirrored through it, facing back.
    editor.TurnUnits(heroes, 180);
    EXPECT_EQ(place("herosword_1"), std::make_tuple(2.5f, -4.0f, 0.0f));
    EXPECT_EQ(place("herosword_2"), std::make_tuple(-0.5f, -4.0f, 0.0f));
    EXPECT_EQ(place("heroarcher_1"), std::make_tuple(1.0f, -5.5f, 0.0f));
    // One unit turns where it stands.
    editor.TurnUnits({"heroarcher_1"}, 90);
    EXPECT_EQ(place("heroarcher_1"), std::make_tuple(1.0f, -5.5f, 90.0f));
    // A group moved over a step's front goes into the step that now holds it.
    editor.MoveUnits({"herosword_1", "herosword_2"}, 0, -20);
    for (const UnitView& unit : editor.Units()) {
        if (unit.id.starts_with("herosword"))
            EXPECT_EQ(unit.step, 1) << unit.id;
    }
    editor.DeleteUnits(heroes);
    EXPECT_TRUE(UnitsInBox(editor, -8, -40, 8, 0).size() == 5u);
    // Each group change is one step back.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(editor.Undo());
    // Nothing was saved, so the file on disk still holds the level as it was opened.
    EXPECT_EQ(editor.SceneFileText(), Read(editor.SceneFile()));
}

// The expected number is not always the position in the C++ call: MoveStep's target, its second
// parameter, is reported as 2, and DeleteUnits reports where the unknown id stands in its list.
TEST_F(EditorFolder, AFailedChangeChangesNothingAndNamesItsArgument) {
    LevelEditor editor(assets(), 4, testing::Flat());
    const std::string scene = editor.SceneFileText();
    struct Case {
        std::function<void()> change;
        int argument;
    };
    const Case cases[] = {
        {[&] { editor.Place("Arrow", 0, -3); }, 0},
        {[&] { editor.Place("../Templates/HeroSword", 0, -3); }, 0},
        {[&] { editor.Place("HeroSword", 12, -3); }, 1},
        {[&] { editor.Place("HeroSword", 0, 5); }, 2},
        {[&] { editor.Move("nobody", 0, -3); }, 0},
        {[&] { editor.Assign("herosword_1", 5); }, 1},
        {[&] { editor.MoveStep(1, 3); }, 2},
        {[&] { editor.SetLocation("9"); }, 0},
        // One unit of a group that cannot go holds them all back.
        {[&] {
             // herosword_2 would go from x 1.5 to 8.5, past the field's limit of 8, while
             // herosword_1 would still fit at 5.5.
             editor.MoveUnits({"herosword_1", "herosword_2"}, 7, 0);
         },
         0},  // the second off the field
        {[&] {
             editor.DeleteUnits({"herosword_1", "nobody"});
         },
         1},
        {[&] {
             // At z -3 and -34 the two stand 15.5 either side of their middle, so a quarter turn
             // swings that distance into x, well beyond 8.
             editor.TurnUnits({"herosword_1", "enemysword_3"}, 90);
         },
         0},  // turned out of the steps
    };
    for (const Case& c : cases) {
        try {
            c.change();
            // ADD_FAILURE does not return, so the scene is still compared and the remaining cases
            // still run.
            ADD_FAILURE() << "no error for a case of argument " << c.argument;
        } catch (const EditError& e) {
            EXPECT_EQ(e.argument(), c.argument) << e.what();
        }
        // Checked after each case because they share one editor: a half-made change would
        // otherwise spoil the cases that follow.
        EXPECT_EQ(editor.SceneFileText(), scene);
    }
    // A refused change must not leave an entry in the history either.
    EXPECT_FALSE(editor.Undo());
}

TEST_F(EditorFolder, ASaveThatCannotBeWrittenLeavesTheOldFiles) {
    LevelEditor editor(assets(), 4, testing::Flat());
    // The level has to differ from its file, or an unchanged file at the end would prove nothing.
    editor.Delete("herosword_1");
    // Only the folder loses its write permission, not the scene file. Save is therefore expected
    // to need a new entry in the folder; overwriting the file in place would still succeed.
    std::filesystem::permissions(assets() / "Scenes", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    // Some users, such as root, are not held back by permission bits, so a probe file finds out.
    // The permission is restored before the skip, which leaves the test at once.
    if (std::ofstream(assets() / "Scenes" / "probe")) {
        std::filesystem::permissions(assets() / "Scenes", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        GTEST_SKIP() << "running with rights that write into a read-only folder";
    }
    EXPECT_ANY_THROW(editor.Save());
    // Restored before the test ends, since TearDown cannot delete entries from a folder it may not
    // write to.
    std::filesystem::permissions(assets() / "Scenes", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(Read(editor.SceneFile()), Read("assets/Scenes/Level_4.skene"));
}

TEST_F(EditorFolder, ChecksNameEachUnitAtFaultInValidatesWords) {
    LevelEditor editor(assets(), 0, testing::Flat());
    const std::string inView = editor.Place("HeroSword", 0, -3);
    const std::string offScreen = editor.Place("EnemySword", 7, -3);
    const std::string byTheRock = editor.Place("EnemySword", -5, -9.5f);  // the meadow's first rock
    // 0.598 across from the rock's corner (-4, -7): short of 0.60, and said so.
    const std::string byTheCorner = editor.Place("HeroArcher", -3.63f, -6.53f);
    const std::string blind = editor.Place("EnemyArcher", 0, -14);
    // Set accepts the zero; it is the check that reports it.
    editor.Set(blind, "Character", "detectRange", 0);
    std::map<std::string, std::vector<std::string>> faults;
    for (const UnitFault& fault : CheckUnits(editor))
        faults[fault.id].push_back(fault.message);
    // The corner case is offset by 0.37 and 0.47, and sqrt(0.1369 + 0.2209) is about 0.598. The
    // message cuts this to 0.59, since rounding to 0.60 would seem to meet the limit.
    const std::map<std::string, std::string> expected = {
        {offScreen, "is not wholly on screen from the step view of step 1"},
        {byTheRock, "is 0.50 from obstacle 'Rock' (keep 0.60 clear)"},
        {byTheCorner, "is 0.59 from obstacle 'Rock' (keep 0.60 clear)"},
        {blind, "override.Character.detectRange: must be a positive, finite number, got 0.00"},
    };
    // Uses count, not [], which would insert an empty entry and upset the size compared next. The
    // loop below does use [], so the size must be checked before it.
    EXPECT_EQ(faults.count(inView), 0u);
    EXPECT_EQ(faults.size(), expected.size());
    for (const auto& [id, words] : expected) {
        ASSERT_EQ(faults[id].size(), 1u) << id;
        EXPECT_NE(faults[id][0].find(words), std::string::npos) << faults[id][0];
    }

    // Saved, the level gets the same words from validate, each on its unit's line of the file.
    editor.Save();
    const platform::AssetRoot root(assets(), "assets");
    const std::vector<std::string> lines =
        tools::CheckLevelLayouts(root, root.Resolve("Assets/Resources/Levels.asset"));
    // The validator goes through the whole catalogue, so this also requires the shipped levels to
    // yield no lines.
    ASSERT_EQ(lines.size(), expected.size());
    const std::string scene = Read(editor.SceneFile());
    for (const auto& [id, words] : expected) {
        const std::string& message = faults[id][0];
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return l.ends_with(": " + message); });
        ASSERT_NE(line, lines.end()) << message;
        // "assets/Scenes/Level_21.skene:N:..." names the line that places the unit.
        const int at = std::stoi(line->substr(line->find(':') + 1));
        std::istringstream text(scene);
        std::string written;
        // Line numbers start at 1, so after that many reads the variable holds the named line
        // itself.
        for (int n = 0; n < at; ++n)
            std::getline(text, written);
        // The quotes keep an id from matching a longer one that begins the same way, as
        // herosword_1 would in herosword_10.
        EXPECT_NE(written.find("\"" + id + "\""), std::string::npos) << *line;
    }
}

}  // namespace
}  // namespace editor
