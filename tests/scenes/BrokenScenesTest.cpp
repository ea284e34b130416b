// Every way a scene file can be wrong gives one clear error naming file, line, column and field,
// and leaves the World as it was.

#include <gtest/gtest.h>

#include "platform/json/AssetError.h"
#include "platform/scenes/SceneLoader.h"
#include "tests/scenes/SceneTestComponents.h"

namespace scenes_test {
namespace {

// One row of the table: the path or bare name handed to LoadSingle, and the complete error text
// expected back. The text is compared whole, so a change of wording in the loader or reader needs
// the same change here.
struct BrokenCase {
    const char* request;
    const char* message;
};

// Faults inside a file read "file:line:column: Type.field: problem", with the file given as its
// place on disk: the request Assets/broken/unknown_field.skene is reported as
// tests/fixtures/broken/unknown_field.skene:3:41. Fields of the object itself go under GameObject.
// A fault within a template is reported in the template's file, as for BadHero.skene, but a
// template that cannot be placed is reported at the placement. The "known fields" row lists the
// fields of Unit, so adding a field there changes it. The last rows fail before a file is opened
// and start with the request instead.
const BrokenCase kBrokenCases[] = {
    {"Assets/broken/syntax_error.skene",
     "tests/fixtures/broken/syntax_error.skene:3:56: syntax error while parsing object key - unexpected '}'; "
     "expected string literal"},
    {"Assets/broken/unknown_component.skene",
     "tests/fixtures/broken/unknown_component.skene:3:31: Wizard: unknown component type"},
    {"Assets/broken/unknown_field.skene",
     "tests/fixtures/broken/unknown_field.skene:3:41: Marker.lable: unknown field (known fields: label)"},
    {"Assets/broken/wrong_kind.skene",
     "tests/fixtures/broken/wrong_kind.skene:4:32: Unit.speed: expected a number, found a string"},
    {"Assets/broken/wrong_kind_in_list.skene",
     "tests/fixtures/broken/wrong_kind_in_list.skene:3:83: Unit.steps[1].landing: expected a list of 3 "
     "numbers "
     "[x, y, z]"},
    {"Assets/broken/whole_number.skene",
     "tests/fixtures/broken/whole_number.skene:2:69: Unit.maxHealth: expected a whole number"},
    {"Assets/broken/wrong_enum.skene",
     "tests/fixtures/broken/wrong_enum.skene:2:64: Unit.side: unknown value 'Villain' (expected one of: "
     "Hero, "
     "Enemy)"},
    {"Assets/broken/dangling_reference.skene",
     "tests/fixtures/broken/dangling_reference.skene:2:63: Unit.buddy: no object with id 'ghost' in "
     "tests/fixtures/broken/dangling_reference.skene"},
    {"Assets/broken/missing_component_reference.skene",
     "tests/fixtures/broken/missing_component_reference.skene:3:59: Unit.buddy: 'a' has no Unit component"},
    {"Assets/broken/wrong_reference_type.skene",
     "tests/fixtures/broken/wrong_reference_type.skene:3:63: Unit.buddy: 'flag/Marker' is a Marker, expected "
     "a "
     "Unit"},
    {"Assets/broken/object_reference_to_component.skene",
     "tests/fixtures/broken/object_reference_to_component.skene:2:62: Unit.home: '#self/Unit' is a Unit, "
     "expected an object (leave out the component type)"},
    {"Assets/broken/reference_not_object.skene",
     "tests/fixtures/broken/reference_not_object.skene:2:63: Unit.buddy: expected a reference "
     "{\"ref\": \"object_id/ComponentType\"} or null"},
    {"Assets/broken/missing_child.skene",
     "tests/fixtures/broken/missing_child.skene:3:64: Unit.launch: 'hero' has no child named 'Arm'"},
    {"Assets/broken/template_ids_are_private.skene",
     "tests/fixtures/broken/template_ids_are_private.skene:3:63: Unit.buddy: no object with id 'root' in "
     "tests/fixtures/broken/template_ids_are_private.skene"},
    {"Assets/broken/missing_template.skene",
     "tests/fixtures/broken/missing_template.skene:2:31: GameObject.template: cannot place "
     "'Assets/Templates/Wizard.skene': no such file (looked for tests/fixtures/Templates/Wizard.skene)"},
    {"Assets/broken/template_leaves_assets.skene",
     "tests/fixtures/broken/template_leaves_assets.skene:2:31: GameObject.template: cannot place "
     "'Assets/../../CMakeLists.skene': '..' would leave the assets folder"},
    {"Assets/broken/places_itself.skene",
     "tests/fixtures/broken/places_itself.skene:2:31: GameObject.template: "
     "'Assets/broken/places_itself.skene' "
     "places itself"},
    {"Assets/broken/bad_template_inside.skene",
     "tests/fixtures/broken/templates/BadHero.skene:2:63: Unit.tint: expected a colour: [r, g, b, a] or "
     "{\"r\": .., \"g\": .., \"b\": .., \"a\": ..}"},
    {"Assets/broken/override_missing_component.skene",
     "tests/fixtures/broken/override_missing_component.skene:3:19: Marker: the template's root object has no "
     "such "
     "component to override"},
    {"Assets/broken/override_unknown_field.skene",
     "tests/fixtures/broken/override_unknown_field.skene:3:29: Unit.maxHealht: unknown field (known fields: "
     "maxHealth, speed, isHostage, label, side, tint, offset, steps, buddy, target, self, home, launch)"},
    {"Assets/broken/unknown_layer.skene",
     "tests/fixtures/broken/unknown_layer.skene:2:31: GameObject.layer: unknown layer 'Water' (layers: "
     "Default, "
     "Ground, Unit)"},
    {"Assets/broken/duplicate_id.skene",
     "tests/fixtures/broken/duplicate_id.skene:3:11: GameObject.id: id 'hero' is already used at line 2"},
    {"Assets/broken/duplicate_key.skene",
     "tests/fixtures/broken/duplicate_key.skene:2:22: field 'name' given twice"},
    // Requests that name no usable file.
    {"Assets/Scenes/Nope.skene",
     "Assets/Scenes/Nope.skene: no such file (looked for tests/fixtures/Scenes/Nope.skene)"},
    {"Nope", "Nope: no scene of that name under tests/fixtures"},
    {"Assets/../CMakeLists.skene", "Assets/../CMakeLists.skene: '..' would leave the assets folder"},
    {"/etc/passwd.skene",
     "/etc/passwd.skene: not a project path: write it as 'Assets/Folder/File' with '/' between names"},
    {"Scenes/Main.skene", "Scenes/Main.skene: a project path starts with 'Assets/'"},
    {"Assets/Scenes/Main", "Assets/Scenes/Main: a scene path ends with '.skene'"},
};

// Adds nothing of its own; it ties the test below to the table, and GetParam() gives the row being
// run.
class BrokenScenes : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenScenes, FailWithOneErrorNamingThePlace) {
    World world;
    ComponentRegistry registry;
    RegisterTestComponents(registry);
    // The loader is given the world and the registry, so it is declared after both and destroyed
    // before them.
    SceneLoader loader(world, registry, FixtureRoot());
    // Stands for what was open before the request; a failed load must leave it alone.
    Scene& before = world.CreateScene("Before");
    before.CreateObject("Kept");

    try {
        // The error must come out of the call itself, not out of a later frame, since the try
        // block ends before the world is stepped.
        loader.LoadSingle(GetParam().request);
        // FAIL returns from the test, so the checks after the try block run only when an
        // AssetError was caught.
        FAIL() << "no error for " << GetParam().request;
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    // A single load replaces the open scenes at the end of a frame, so a request wrongly left
    // pending would show its effect within these frames.
    world.StepFrames(2);
    // Asserted rather than expected, because front() on an empty list is undefined.
    ASSERT_EQ(world.Scenes().size(), 2u);  // "Before" and the persistent scene: nothing replaced
    // Compares addresses, so a new scene that merely has the same name would not pass.
    EXPECT_EQ(world.Scenes().front(), &before);
}

// The cases are numbered by their place in the table, from 0, so a row put in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenScenes, ::testing::ValuesIn(kBrokenCases));

}  // namespace
}  // namespace scenes_test
