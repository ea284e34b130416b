#pragma once
// A small level for the game-flow tests, built in code: the "Main" scene's objects (game root,
// level label, in-game interface, start overlay, result window with its button, a camera), a
// battlefield with a navmesh, units assembled the way the unit templates assemble them, and a
// level of one to three steps published through the level builder itself. Progress and
// analytics live in memory.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "analytics/GameAnalytics.h"
#include "game/GameRoot.h"
#include "game/RegisterGame.h"
#include "levels/GameSettings.h"
#include "levels/LevelBuilder.h"
#include "levels/PlayerData.h"
#include "levels/RegisterLevels.h"
#include "platform/analytics_sdk/AnalyticsSdk.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/log/CaptureLogSink.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "platform/navigation/components/NavigationSurface.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "tests/support/TestContext.h"
#include "tests/support/UnitKit.h"
#include "ui/RegisterScreens.h"
#include "units/Character.h"
#include "units/CharacterNavigator.h"
#include "units/UnitRoster.h"

namespace game_test {

using namespace platform;

inline AssetRoot GameFixtureRoot() {
    return AssetRoot(SKYHAND_SOURCE_DIR "/tests/game/fixtures", "tests/game/fixtures");
}

// Idle and attack controllers that do nothing: units stand where they are until a test moves,
// hits or carries them.
class StandingIdle final : public BaseIdleStateController {
    SKYHAND_COMPONENT(StandingIdle)
};
class NoAttack final : public BaseAttackStateController {
    SKYHAND_COMPONENT(NoAttack)

public:
    void OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase>) override {}
    std::shared_ptr<Tessark::StateMachine::ExitDataBase> OnExited() override { return nullptr; }
};

// The pointer as a test drives it: each call sets the next frame's state; frames without a call
// keep the button and the position and have no edges.
class ManualPointer final : public IPointerProvider {
public:
    std::optional<PointerState> next;
    PointerState ReadFrame(const FrameClock&, const PointerState& previous) override {
        if (!next)
            return previous.Steady();
        const PointerState state = *next;
        next.reset();
        return state;
    }
};

// Three steps along -z, 15 apart; each lands its heroes 3 to 5 units into it.
inline std::vector<StepData> Steps(int count) {
    std::vector<StepData> steps;
    for (int i = 0; i < count; ++i) {
        StepData s;
        s.z = -15.0f * static_cast<float>(i);
        s.cameraZ = 10.0f + 2.0f * static_cast<float>(i);
        s.LandingPosition = {0, 0, s.z - 4};
        s.LandingHalfSize = {3, 0, 1};
        s.ExitPosition = {0, 0, s.z - 12};
        steps.push_back(s);
    }
    return steps;
}

struct GameFixture : ::testing::Test, test_support::TestContext {
    static constexpr float kDelayBeforeWinScreen = 1.0f;

    std::shared_ptr<LevelsSettings> catalogue = std::make_shared<LevelsSettings>();
    std::shared_ptr<GameSettings> settings = std::make_shared<GameSettings>();
    ComponentRegistry registry;
    std::unique_ptr<SceneLoader> loader = std::make_unique<SceneLoader>(world, registry, GameFixtureRoot());
    Scene& mainScene = world.CreateScene("Main");
    Scene& levelScene = world.CreateScene("Level_1");
    ManualPointer* pointer = nullptr;
    GameObject* ground = nullptr;
    NavigationSurface* surface = nullptr;

    // The "Main" objects, made by MakeMain().
    GameRoot* root = nullptr;
    TextLabel* levelLabel = nullptr;
    GameObject* gameUI = nullptr;
    GameObject* overlay = nullptr;
    VirtualCamera* startCamera = nullptr;
    TapToStart* tapToStart = nullptr;
    ResultWindow* window = nullptr;
    GameObject* winPart = nullptr;
    GameObject* losePart = nullptr;
    TextLabel* header = nullptr;
    Button* nextButton = nullptr;
    Camera* camera = nullptr;

    GameFixture() {
        physics::LoadCurrentLayers("assets/layers.json");
        Prefs::OpenInMemory();
        AnalyticsSdk::OpenInMemory();
        RegisterLevelsComponents(registry);
        RegisterGameComponents(registry);
        RegisterScreenComponents(registry);
        settings->GeneralSettings.DelayBeforeWinScreen = kDelayBeforeWinScreen;
        settings->GeneralSettings.DeathColorTime = 0.5f;
        settings->LevelsSettings = AssetReference<LevelsSettings>(catalogue);
        GameSettings::SetSource([this] { return std::vector{settings}; });
        auto provider = std::make_unique<ManualPointer>();
        pointer = provider.get();
        world.Service<PointerInput>().SetProvider(std::move(provider));

        ground = &levelScene.CreateObject("Ground");
        ground->layer = physics::LayerIndex("Ground");
        ground->transform().SetPosition({0, -0.5f, -25});
        ground->AddComponent<BoxCollider>().size = {30, 1, 70};
        surface = &levelScene.CreateObject("Surface").AddComponent<NavigationSurface>();
    }
    ~GameFixture() override {
        GameSettings::SetSource({});
        AnalyticsSdk::Close();
        Prefs::Close();
    }

    // Makes `level` the level being played, with `steps` as its steps, the way the "Loading"
    // scene does: a level builder reads the stored progress and publishes its choice. It runs in
    // a world of its own, dropped before that world loads anything.
    void Publish(int level, const std::vector<StepData>& steps) {
        catalogue->Levels = {
            LevelData{{"Assets/Levels/Level_1.skene"}, {"Assets/Locations/Field.skene"}, steps},
            LevelData{{"Assets/Levels/Level_2.skene"}, {"Assets/Locations/Field.skene"}, steps}};
        PlayerData::Instance().SetCurrentLevel(level);
        {
            World loadingWorld;
            SceneLoader loadingLoader{loadingWorld, registry, GameFixtureRoot()};
            loadingWorld.CreateScene("Loading").CreateObject("LevelBuilder").AddComponent<LevelBuilder>();
        }
        // A world destroyed inside another leaves no task scheduler current (its scheduler's
        // destructor clears the current one); put this world's back.
        TaskScheduler::SetCurrent(&world.tasks());
        ASSERT_EQ(LevelBuilder::CurrentLevel(), level);
    }

    // The shared objects of every level, wired as the "Main" scene wires them. The game root
    // starts at the first frame.
    GameRoot& MakeMain(const std::string& labelText = "LEVEL {0}", bool withStartCamera = true) {
        MakeCamera();
        if (withStartCamera) {
            GameObject& start = mainScene.CreateObject("Start Camera");
            start.SetActive(false);
            startCamera = &start.AddComponent<VirtualCamera>();
        }

        GameObject& canvas = mainScene.CreateObject("Canvas");
        gameUI = &mainScene.CreateObject("GameUI", &canvas);
        levelLabel = &mainScene.CreateObject("LevelLabel", gameUI).AddComponent<TextLabel>();
        levelLabel->text = labelText;
        overlay = &mainScene.CreateObject("TapToStartOverlay", &canvas);
        overlay->SetActive(false);

        GameObject& windowObject = mainScene.CreateObject("ResultWindow", &canvas);
        winPart = &mainScene.CreateObject("Win", &windowObject);
        losePart = &mainScene.CreateObject("Lose", &windowObject);
        header = &mainScene.CreateObject("Header", &windowObject).AddComponent<TextLabel>();
        window = &windowObject.AddComponent<ResultWindow>();
        window->win = winPart;
        window->lose = losePart;
        window->headerLabel = header;
        GameObject& buttonObject = mainScene.CreateObject("NextButton", &windowObject);
        nextButton = static_cast<Button*>(&buttonObject.AddComponentUncreated(std::make_unique<Button>()));
        nextButton->onClick.target = window;
        nextButton->onClick.method = "OnNextButtonClick";
        nextButton->OnCreate();
        windowObject.SetActive(false);

        tapToStart = &mainScene.CreateObject("TapToStart").AddComponent<TapToStart>();
        tapToStart->tapToStartUI = overlay;
        tapToStart->startCamera = startCamera;

        root = &mainScene.CreateObject("GameRoot").AddComponent<GameRoot>();
        root->tapToStartState = tapToStart;
        root->resultWindow = window;
        root->levelLabel = levelLabel;
        root->gameUI = gameUI;
        return *root;
    }

    // The main camera, looking down the level at a steep angle.
    Camera& MakeCamera() {
        GameObject& cameraObject = mainScene.CreateObject("Main Camera");
        cameraObject.transform().SetPosition({0, 10, 6});
        cameraObject.transform().SetEulerAngles({60, 180, 0});
        camera = &cameraObject.AddComponent<Camera>();
        return *camera;
    }

    // A unit as the templates make it: body, outline, animator, agent, navigator, a pickable
    // collider on a child "Raycast" object, and controllers that leave it standing.
    Character& MakeUnit(const std::string& name, Vector3 position, bool enemy = false, bool hostage = false) {
        const unit_kit::UnitParts parts = unit_kit::AddUnitParts(levelScene, name, position);
        auto& idle = parts.object.AddComponent<StandingIdle>();
        auto& attack = parts.object.AddComponent<NoAttack>();
        parts.body.material().SetColor("_BaseColor", Color{0.2f, 0.4f, 1, 1});
        Character& unit = unit_kit::AddCharacter(parts, idle, attack, enemy);
        unit.IsHostage = hostage;
        return unit;
    }

    static void Kill(Character& unit) { unit.Hit(unit.Health() + 1, nullptr); }

    // Steps frames until `done` holds; false when it still does not after `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            world.Step();
        }
        return done();
    }
    GameStates State() const {
        return root->stateMachine ? root->stateMachine->currentState() : GameStates::Default;
    }

    // The game states entered so far, from the machines' "CURRENT STATE" lines (the units' own
    // states have other names).
    std::vector<std::string> StatesEntered() const {
        std::vector<std::string> states;
        for (const std::string& line : log.Lines(LogLevel::Message)) {
            if (line.rfind("CURRENT STATE ", 0) != 0)
                continue;
            const std::string state = line.substr(14);
            for (std::size_t i = 2; i < kGameStateNames.size(); ++i) {
                if (state == kGameStateNames[i])
                    states.push_back(state);
            }
        }
        return states;
    }
    int LogLinesContaining(const std::string& text) const {
        int count = 0;
        for (const std::string& line : log.Lines(LogLevel::Message))
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // The analytics events sent so far, as their JSON lines.
    static std::vector<nlohmann::json> SentEvents(const std::string& name) {
        std::vector<nlohmann::json> events;
        for (const std::string& line : AnalyticsSdk::Instance().SentLines()) {
            nlohmann::json event = nlohmann::json::parse(line);
            if (event["event"] == name)
                events.push_back(event);
        }
        return events;
    }
    // One parameter of an event by key; null when absent.
    static nlohmann::json Param(const nlohmann::json& event, const std::string& key) {
        for (const auto& pair : event["params"]) {
            if (pair[0] == key)
                return pair[1];
        }
        return nullptr;
    }

    static bool Contains(const GameRoot::CharacterList& list, const Character& unit) {
        for (const auto& ref : list) {
            if (ref.Get() == &unit)
                return true;
        }
        return false;
    }

    void PointerDown(Vector2 at) { pointer->next = PointerState{true, true, false, at}; }
    void PointerMove(Vector2 at) { pointer->next = PointerState{true, false, false, at}; }
    void PointerUp(Vector2 at) { pointer->next = PointerState{false, false, true, at}; }
};

}  // namespace game_test
