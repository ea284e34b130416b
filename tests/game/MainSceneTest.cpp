// The shipped "Main" scene: it reads cleanly, and what the game root, the screens and the hand
// refer to is there and wired, so a first level runs from the start overlay to the result
// window's button.

#include <gtest/gtest.h>

#include <sstream>

#include "effects/RegisterEffects.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/camera/RegisterCameraComponents.h"
#include "platform/navigation/components/RegisterNavigationComponents.h"
#include "platform/physics/components/RegisterPhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/ButtonPresses.h"
#include "platform/ui/UiComponents.h"
#include "tests/game/GameFixture.h"
#include "tools/validate/Validate.h"
#include "units/GOD.h"
#include "units/RegisterUnits.h"

namespace game_test {
namespace {

void RegisterEverythingMainUses(ComponentRegistry& registry) {
    RegisterPhysicsComponents(registry);
    RegisterNavigationComponents(registry);
    RegisterCameraComponents(registry);
    RegisterRenderComponents(registry);
    RegisterAnimationComponents(registry);
    platform::RegisterUiComponents(registry);
    RegisterLevelsComponents(registry);
    RegisterUnitComponents(registry);
    RegisterGameComponents(registry);
    RegisterScreenComponents(registry);
    RegisterEffectComponents(registry);
}

TEST(MainSceneFile, Validates) {
    tools::ValidateOptions options;
    options.registerComponents = RegisterEverythingMainUses;
    options.registerAssetTypes = RegisterLevelsAssets;
    std::ostringstream out, err;
    EXPECT_EQ(tools::RunValidate({"assets/Scenes/Main.skene"}, out, err, options), 0) << err.str();
}

// The level's own objects come from the fixture; "Main" is loaded from the game's assets.
struct MainScenePlay : GameFixture {
    ComponentRegistry gameRegistry;

    void LoadMain() {
        RegisterEverythingMainUses(gameRegistry);
        loader.reset();  // one loader per world: this one reads the game's own assets
        loader = std::make_unique<SceneLoader>(world, gameRegistry, AssetRoot("assets"));
        Task load = loader->LoadAdditive("Main");
        world.Step();
        ASSERT_TRUE(load.IsCompleted());
        root = GameRoot::Instance();
    }
};

TEST_F(MainScenePlay, FirstLevelRunsFromTheStartOverlayToTheResultButton) {
    Publish(1, Steps(1));
    Character& hero = MakeUnit("hero", {0, 0, -3});
    Character& enemy = MakeUnit("enemy", {0, 0, -10}, true);
    LoadMain();
    world.Step();  // the loaded scene starts
    ASSERT_EQ(State(), GameStates::Tutorial);

    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    const Vector3 forward = main->transform().forward();
    EXPECT_LT(forward.y, -0.8f) << "looking down steeply";
    EXPECT_LT(forward.z, 0.0f) << "down the level";
    EXPECT_EQ(main->transform().position().y, 10) << "at the first step's height";
    EXPECT_TRUE(root->tapToStartState->tapToStartUI->activeSelf());
    EXPECT_TRUE(root->tapToStartState->startCamera->gameObject().activeSelf());
    EXPECT_EQ(root->levelLabel->text, "LEVEL 1");

    // Hold on the hero: the overlay closes, and the hand lifts the hero at the same time.
    const Vector2 heroPixel = *Camera::MainWorldToScreen(hero.Position() + Vector3(0, 1, 0));
    PointerDown(heroPixel);
    ASSERT_TRUE(StepUntil([&] { return State() == GameStates::Game; }, 30));
    EXPECT_FALSE(root->tapToStartState->tapToStartUI->activeSelf());
    GOD* hand = world.FindFirstObjectOfType<GOD>();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->target.Get(), &hero);
    EXPECT_TRUE(hand->aim->gameObject().activeSelf());
    PointerUp(heroPixel);
    world.Step();
    EXPECT_EQ(hand->target.Get(), nullptr);
    EXPECT_EQ(hand->putDownVfx->PlayCount(), 1u);

    Kill(enemy);
    ASSERT_TRUE(StepUntil([&] { return root->resultWindow->gameObject().activeSelf(); }, 90));
    EXPECT_FALSE(root->gameUI->activeSelf());
    EXPECT_EQ(root->resultWindow->headerLabel->text, "Level\ncompleted");
    EXPECT_TRUE(root->resultWindow->win->activeSelf());

    ASSERT_TRUE(PressButton(world, "NextButton"));
    EXPECT_EQ(State(), GameStates::RestartState);
    EXPECT_EQ(SentEvents("level_finish").size(), 1u);
}

}  // namespace
}  // namespace game_test
