// What the editor's window shows besides the panels, worked out on the real locations headless:
// the march preview of each step and the units' looks.
#include <gtest/gtest.h>

#include "editor/LevelEditor.h"
#include "editor/StepPreview.h"
#include "editor/UnitLooks.h"
#include "editor/WorldGround.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "units/Character.h"

namespace editor {
namespace {

GroundMaker RealGround() {
    return [](const std::string& location) { return std::make_unique<WorldGround>("assets", location); };
}

TEST(StepPreview, EachHeroMarchesFromTheExitToItsPlaceInTheNextLandingRow) {
    // Level 4: three heroes in step 1, two steps on the desert.
    LevelEditor editor("assets", 4, RealGround());
    platform::World& world = dynamic_cast<WorldGround&>(editor.ground()).world();
    const std::vector<MarchPreview> marches = PreviewMarches(editor, world);
    ASSERT_EQ(marches.size(), 1u);
    const MarchPreview& march = marches[0];
    EXPECT_EQ(march.step, 1);
    EXPECT_EQ(march.exit, platform::Vector3(0, 0, -18));
    ASSERT_EQ(march.starts.size(), 3u);
    for (std::size_t i = 0; i < march.starts.size(); ++i) {
        const platform::Vector3 start = march.starts[i];
        // In the landing row of step 2 (centre [0, 0, -25], 3 by 1 either way).
        EXPECT_LE(std::abs(start.x), 3.0f);
        EXPECT_LE(std::abs(start.z + 25), 1.0f);
        EXPECT_TRUE(march.reached[i]);
        ASSERT_GE(march.paths[i].size(), 2u);
        EXPECT_LT(glm::distance(march.paths[i].front(), march.exit), 0.5f);
        EXPECT_LT(glm::distance(march.paths[i].back(), start), 0.5f);
    }
    // A hostage freed in step 1 marches on with them.
    editor.Place("HostageSword", -4.5f, -10);
    EXPECT_EQ(PreviewMarches(editor, world).at(0).starts.size(), 4u);
}

TEST(UnitLooks, EachUnitWearsItsTemplatesMeshesAtItsPlaceAndFollowsIt) {
    LevelEditor editor("assets", 4, RealGround());
    auto& ground = dynamic_cast<WorldGround&>(editor.ground());
    platform::World& world = ground.world();
    UnitLooks looks(world, ground.loader());
    const auto look = [&](const std::string& id) {
        std::vector<platform::GameObject*> found;
        world.ActiveScene()->ForEachObject([&](platform::GameObject& object) {
            if (object.name == "Look of " + id && !object.IsDestroyRequested())
                found.push_back(&object);
        });
        return found;
    };
    looks.Update(editor);
    const std::vector<platform::GameObject*> hero = look("herosword_1");
    ASSERT_EQ(hero.size(), 1u);
    EXPECT_EQ(hero[0]->transform().position(), platform::Vector3(-1.5f, 0, -3));
    // The swordsman's body and its ten pieces, and nothing that would fight.
    EXPECT_EQ(hero[0]->GetComponentsInChildren<platform::MeshRenderer>().size(), 11u);
    EXPECT_EQ(hero[0]->GetComponentInChildren<Character>(), nullptr);
    EXPECT_EQ(look("enemysword_4").size(), 1u);
    // A hostage is a hero swordsman in the hostage's colour while it waits, as in play.
    const auto body = [&](const std::string& id) {
        for (const auto& part : look(id).at(0)->children()) {
            if (part->name == "Body")
                return part->GetComponent<platform::MeshRenderer>()->materialPath;
        }
        return std::string();
    };
    const std::string hostage = editor.Place("HostageSword", -4.5f, -10);
    looks.Update(editor);
    world.FlushDestroys();
    EXPECT_EQ(body("herosword_1"), "Assets/Materials/Hero.mat");
    EXPECT_EQ(body(hostage), "Assets/Materials/Hostage.mat");

    editor.Move("herosword_1", 0, -6);
    looks.Update(editor);
    world.FlushDestroys();
    ASSERT_EQ(look("herosword_1").size(), 1u);
    EXPECT_EQ(look("herosword_1")[0]->transform().position(), platform::Vector3(0, 0, -6));
}

}  // namespace
}  // namespace editor
