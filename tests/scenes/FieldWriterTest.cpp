// What the field writer dumps reads back to the same values.

#include <gtest/gtest.h>

#include "platform/json/JsonDocument.h"
#include "platform/scenes/FieldReader.h"
#include "platform/scenes/FieldWriter.h"
#include "tests/scenes/SceneTestComponents.h"

namespace scenes_test {
namespace {

// Takes a Unit through Write, JSON text, Parse and FieldReader into a second Unit. References are
// not resolved on the way back: the reader notes them in a table by field path, and the test
// inspects that table.
TEST(FieldWriter, DumpReadsBackToTheSameValues) {
    World world;
    Scene& scene = world.CreateScene("S");
    GameObject& hero = scene.CreateObject("hero");
    Unit& unit = hero.AddComponent<Unit>();
    // The fractions used, such as 0.25 and 0.5, are exact in binary, so plain equality holds after
    // the trip through text. The quotes in the label need escaping.
    unit.maxHealth = 7;
    unit.speed = 0.25f;
    unit.isHostage = true;
    unit.label = "a \"quoted\" name";
    unit.side = Side::Enemy;
    unit.tint = {0.5f, 0.25f, 0, 1};
    unit.offset = {1, -2, 3};
    unit.steps = {{1, {0, 0, 1}, {}}, {-4, {2, 0, 0}, {}}};
    // Points at itself, which is written as object and component type: "hero/Unit". The unset
    // target is written as null.
    unit.buddy = &unit;

    const nlohmann::ordered_json dumped = platform::FieldWriter::Write(unit);
    EXPECT_EQ(dumped["side"], "Enemy");
    EXPECT_EQ(dumped["buddy"]["ref"], "hero/Unit");
    EXPECT_TRUE(dumped["target"].is_null());

    const auto doc = platform::json::Document::Parse(dumped.dump(2), "dump.json");
    Unit copy;
    platform::ReferenceTable references;
    platform::FieldReader::Options options;
    options.references = &references;
    platform::FieldReader(doc.root(), doc.file(), "Unit", options).Read(copy);
    EXPECT_EQ(copy.maxHealth, 7);
    EXPECT_EQ(copy.speed, 0.25f);
    EXPECT_TRUE(copy.isHostage);
    EXPECT_EQ(copy.label, unit.label);
    EXPECT_EQ(copy.side, Side::Enemy);
    EXPECT_EQ(copy.tint, unit.tint);
    EXPECT_EQ(copy.offset, unit.offset);
    ASSERT_EQ(copy.steps.size(), 2u);
    EXPECT_EQ(copy.steps[1].z, -4);
    EXPECT_EQ(copy.steps[1].landing, Vector3(2, 0, 0));
    EXPECT_EQ(references.at("buddy").target, "hero/Unit");
    EXPECT_EQ(references.at("buddy").field, "Unit.buddy");
    EXPECT_EQ(references.at("steps[1].marker").target, "");  // written as null: none
}

}  // namespace
}  // namespace scenes_test
