// A scene with templates, overrides and references comes out as written.

#include <gtest/gtest.h>

#include "platform/scenes/SceneLoader.h"
#include "tests/scenes/SceneTestComponents.h"

namespace scenes_test {
namespace {

class SceneContent : public ::testing::Test {
protected:
    SceneContent() {
        RegisterTestComponents(registry);
        loader.LoadSingle("Assets/Scenes/Battle.skene");
        world.Step();
        scene = world.FindScene("Battle");
    }

    GameObject& Root(std::size_t i) const { return *scene->roots().at(i); }
    Unit& UnitOf(const GameObject& o) const { return *o.GetComponent<Unit>(); }

    World world;
    ComponentRegistry registry;
    SceneLoader loader{world, registry, FixtureRoot()};
    Scene* scene = nullptr;
};

TEST_F(SceneContent, ObjectsTakeTheirFieldsAndTemplateValues) {
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->path(), "Assets/Scenes/Battle.skene");
    EXPECT_EQ(world.ActiveScene(), scene);
    ASSERT_EQ(scene->roots().size(), 6u);

    const GameObject& ground = Root(0);
    EXPECT_EQ(ground.name, "Ground");
    EXPECT_EQ(ground.layer, 1);
    EXPECT_EQ(ground.transform().localPosition(), Vector3(0, -0.5f, -30));
    EXPECT_EQ(ground.transform().localScale(), Vector3(24, 1, 80));

    // A template copy keeps the template's name, layer and children unless the placement says.
    const GameObject& hero1 = Root(1);
    EXPECT_EQ(hero1.name, "Hero");
    EXPECT_EQ(hero1.layer, 4);
    EXPECT_NEAR(hero1.transform().forward().z, -1, 1e-5);  // turned round by rotationEuler [0, 180, 0]
    EXPECT_EQ(hero1.transform().localPosition(), Vector3(1.5f, 0, -4));
    ASSERT_NE(hero1.transform().Find("Body/Launch"), nullptr);
    EXPECT_EQ(hero1.transform().Find("Body/Launch")->localPosition(), Vector3(0, 1.5f, 0.5f));

    const GameObject& hero2 = Root(2);
    EXPECT_EQ(hero2.name, "Second");
    EXPECT_FALSE(hero2.activeSelf());

    const GameObject& enemy = Root(3);
    ASSERT_EQ(enemy.components().size(), 3u);  // Transform, Unit, Marker
    EXPECT_FALSE(enemy.GetComponent<Marker>()->enabled());
    EXPECT_EQ(enemy.GetComponent<Marker>()->label, "second marker");
}

TEST_F(SceneContent, OverridesApplyOnTopOfTheTemplate) {
    const Unit& copy = UnitOf(Root(1));
    EXPECT_EQ(copy.maxHealth, 140);
    EXPECT_TRUE(copy.isHostage);
    EXPECT_EQ(copy.side, Side::Hero);
    EXPECT_EQ(copy.tint, (Color{1, 0.5f, 0.25f, 1}));
    // An overridden list takes the override's length; each element is read over the template's
    // element at its index, so the first step keeps its template z.
    ASSERT_EQ(copy.steps.size(), 1u);
    EXPECT_EQ(copy.steps[0].z, 1);
    EXPECT_EQ(copy.steps[0].landing, Vector3(1, 2, 3));

    const Unit& plain = UnitOf(Root(2));
    EXPECT_EQ(plain.maxHealth, 120);
    ASSERT_EQ(plain.steps.size(), 2u);
    EXPECT_EQ(plain.steps[1].landing, Vector3(0, 0, -5));
    EXPECT_FALSE(plain.isHostage);

    const Unit& enemy = UnitOf(Root(3));
    EXPECT_EQ(enemy.side, Side::Enemy);
    EXPECT_EQ(enemy.speed, 2.5f);
    EXPECT_EQ(enemy.label, "grunt");
    EXPECT_EQ(enemy.maxHealth, 100);  // absent: the type's default
    EXPECT_EQ(enemy.tint, (Color{0.1f, 1, 1, 0.5f}));
    EXPECT_EQ(enemy.offset, Vector3(1, 2, 3));
}

TEST_F(SceneContent, ReferencesPointAtTheirTargets) {
    const GameObject& ground = Root(0);
    const GameObject& hero1 = Root(1);
    const GameObject& hero2 = Root(2);
    const Unit& enemy = UnitOf(Root(3));

    EXPECT_EQ(enemy.buddy.Get(), &UnitOf(hero1));
    EXPECT_EQ(dynamic_cast<Unit*>(enemy.target.Get()), &UnitOf(hero2));  // through an interface
    EXPECT_EQ(enemy.launch.Get(), hero1.transform().Find("Body/Launch"));
    EXPECT_EQ(enemy.home.Get(), &ground);
    ASSERT_EQ(enemy.steps.size(), 1u);
    EXPECT_EQ(enemy.steps[0].marker.Get(), &ground);

    // References inside a template point into their own copy, "#self" at the holding object.
    EXPECT_EQ(UnitOf(hero1).self.Get(), &hero1);
    EXPECT_EQ(UnitOf(hero2).self.Get(), &hero2);
    EXPECT_EQ(UnitOf(hero1).launch.Get(), hero1.transform().Find("Body/Launch"));
    EXPECT_EQ(UnitOf(hero2).launch.Get(), hero2.transform().Find("Body/Launch"));
    // An override's reference names the placing file's ids.
    EXPECT_EQ(UnitOf(hero1).buddy.Get(), &enemy);
}

TEST_F(SceneContent, NestedTemplatesKeepTheirOwnIds) {
    const GameObject& squad = Root(4);
    EXPECT_EQ(squad.name, "Squad");
    EXPECT_EQ(squad.transform().localPosition(), Vector3(0, 0, -20));
    ASSERT_EQ(squad.children().size(), 2u);
    const GameObject& leader = *squad.children()[0];
    const GameObject& wing = *squad.children()[1];
    EXPECT_EQ(leader.name, "Leader");
    EXPECT_EQ(wing.name, "Wing");
    EXPECT_EQ(UnitOf(leader).buddy.Get(), &UnitOf(wing));
    EXPECT_EQ(UnitOf(wing).self.Get(), &wing);

    const Unit& wiring = UnitOf(Root(5));
    EXPECT_EQ(wiring.buddy.Get(), &UnitOf(leader));
}

TEST_F(SceneContent, QueryOrderFollowsTheFile) {
    std::vector<std::string> order;
    for (Unit* u : world.FindObjectsOfType<Unit>(true))
        order.push_back(u->gameObject().name);
    EXPECT_EQ(order, (std::vector<std::string>{"Hero", "Second", "Enemy", "Leader", "Wing", "Wiring"}));
    // Hidden objects are skipped unless asked for.
    EXPECT_EQ(world.FindObjectsOfType<Unit>().size(), 5u);
    EXPECT_EQ(world.FindFirstObjectOfType<Unit>(), &UnitOf(Root(1)));
}

}  // namespace
}  // namespace scenes_test
