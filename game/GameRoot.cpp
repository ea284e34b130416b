#include "game/GameRoot.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "analytics/GameAnalytics.h"
#include "game/StepUnits.h"
#include "levels/GameSettings.h"
#include "levels/LevelBuilder.h"
#include "levels/PlayerData.h"
#include "levels/ShopSettings.h"
#include "platform/camera/Camera.h"
#include "platform/core/OwnerWait.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/navigation/components/NavigationSurface.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/TextFormat.h"
#include "ui/ResultWindow.h"
#include "ui/TapToStart.h"
#include "units/BattleEvents.h"
#include "units/Character.h"
#include "units/HpRestoreSystem.h"
#include "units/UnitRoster.h"

using platform::Ref;
using platform::Task;
using Tessark::StateMachine::Action;
using Tessark::StateMachine::EnterDataBase;
using Tessark::StateMachine::ITransition;
namespace analytics = Quenda::Analytics;

namespace {

// Wait between entering Win or Lose and opening the result window, in whole milliseconds.
int DelayBeforeResultWindowMs() {
    const GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        throw std::runtime_error("no GameSettings asset among the built-in resources");
    return static_cast<int>(settings->GeneralSettings.DelayBeforeWinScreen * 1000.0f);
}

bool IsLevelOne() {
    return LevelBuilder::CurrentLevel() == 1;
}

// One more, except at the largest stored number, which stays: a counter that wrapped round to a
// negative number would send the player back to the first level.
int RaisedByOne(int counter) {
    return counter < std::numeric_limits<int>::max() ? counter + 1 : counter;
}

// A win is stored before it is shown, with the coins it pays. A write that fails is tried once
// more; if that fails too, the error names the level, and the result window stays closed: a win
// that was not stored is never shown. Returns the new coin balance.
int StoreWin(int level, int coins) {
    PlayerData& player = PlayerData::Instance();
    // Worked out once, so a second try stores the same numbers rather than paying twice.
    const int nextLevel = RaisedByOne(player.CurrentLevel());
    const int balance = player.CoinsAfterEarning(coins);
    try {
        player.RecordWin(nextLevel, balance);
        return balance;
    } catch (const std::exception& e) {
        // Only into the log: the player hears of it if the second try fails too.
        platform::Log::Message("the win of level " + std::to_string(level) +
                               " could not be saved, trying once more: " + e.what());
    }
    try {
        player.RecordWin(nextLevel, balance);
        return balance;
    } catch (const std::exception& e) {
        throw std::runtime_error("the win of level " + std::to_string(level) +
                                 " could not be saved: " + e.what());
    }
}

// The coins a win of `level` pays; none without the shop's settings.
int CoinsForWin(int level, int heroesStanding) {
    const ShopSettings* shop = ShopSettings::Instance();
    return shop != nullptr ? shop->Coins.ForWin(level, LevelBuilder::GetLoop(level), heroesStanding) : 0;
}

}  // namespace

void GameRoot::Fields(platform::Archive& ar) {
    SceneSingleton<GameRoot>::Fields(ar);
    ar("tapToStartState", tapToStartState);
    ar("resultWindow", resultWindow);
    ar("levelLabel", levelLabel);
    ar("gameUI", gameUI);
}

const GameRoot::CharacterList& GameRoot::Characters() const {
    return UnitRoster::Of(world()).InPlay();
}

void GameRoot::SetCharacters(CharacterList characters) {
    UnitRoster::Of(world()).Characters = std::move(characters);
}

std::shared_ptr<const GameRoot::CharacterList> GameRoot::CharactersList() const {
    return std::make_shared<const CharacterList>(Characters());
}

void GameRoot::Fire(GameTriggers trigger) {
    if (stateMachine)
        stateMachine->Fire(trigger);
}

void GameRoot::Restart() {
    Fire(GameTriggers::Restart);
}

void GameRoot::CompleteTutorial() {
    Fire(GameTriggers::TutorialCompleted);
}

void GameRoot::OnCreate() {
    SceneSingleton<GameRoot>::OnCreate();
    GameFlowRequests::Install([]() -> GameFlowRequests* { return GameRoot::Instance(); });
}

int GameRoot::GetStepsCount() const {
    const LevelData* level = LevelBuilder::CurrentLevelData();
    return level != nullptr ? static_cast<int>(level->stepData.size()) : 0;
}

void GameRoot::OnStart() {
    if (LevelBuilder::CurrentLevelData() == nullptr)
        return;  // no level chosen: the scene stays idle
    gameController_ = std::make_unique<GameController>();
    stateMachine = std::make_unique<GameMachine>(GameStates::Default);
    ConfigureMachine();
    Fire(GameTriggers::Init);
}

// The order of these calls decides the order of the permitted triggers and which guarded
// transition is tried first.
void GameRoot::ConfigureMachine() {
    GameMachine& m = *stateMachine;
    m.Configure(GameStates::Default).Permit(GameTriggers::Init, GameStates::Loading);
    m.Configure(GameStates::AnyState).SetAsAnyState().Permit(GameTriggers::Restart, GameStates::RestartState);
    m.Configure(GameStates::Loading)
        .PermitIf(GameTriggers::Loaded, GameStates::Tutorial, IsLevelOne)
        .Permit(GameTriggers::Loaded, GameStates::Game)
        .OnEnter(Action::Bind(this, &GameRoot::StartLevel));
    m.Configure(GameStates::Tutorial, tapToStartState.Get())
        .Permit(GameTriggers::TutorialCompleted, GameStates::Game);
    m.Configure(GameStates::Game, gameController_.get())
        .Permit(GameTriggers::PlayerDies, GameStates::Lose)
        .Permit(GameTriggers::EnemiesDied, GameStates::StepCompleted);
    // The routines are dropped on purpose: they run on by themselves, and an error leaving one
    // goes to the task error handler.
    m.Configure(GameStates::Win).Permit(GameTriggers::Restart, GameStates::RestartState).OnEnter([this] {
        // A level is won when the last enemy of its last step falls.
        RaiseBattleEvent(world(), {BattleEventKind::LastKill});
        RaiseBattleEvent(world(), {BattleEventKind::Win});
        ShowWinAfterDelay();
    });
    m.Configure(GameStates::Lose).Permit(GameTriggers::Restart, GameStates::RestartState).OnEnter([this] {
        RaiseBattleEvent(world(), {BattleEventKind::Lose});
        ShowLoseAfterDelay();
    });
    m.Configure(GameStates::RestartState)
        .OnGetStateData(
            [this](ITransition<GameStates, GameTriggers>& transition) -> std::shared_ptr<EnterDataBase> {
                ReportFinishAndReload(transition.source());
                return nullptr;
            });
    m.Configure(GameStates::StepCompleted)
        .Permit(GameTriggers::Win, GameStates::Win)
        .Permit(GameTriggers::NextStepLoaded, GameStates::Game)
        .OnEnter([this] { MoveToNextStep(); });
}

void GameRoot::StartLevel() {
    startTime = platform::Time::time();
    const int level = LevelBuilder::CurrentLevel();
    // Before anything is reported or stored: a level without its step cannot be played.
    const LevelData& levelData = *LevelBuilder::CurrentLevelData();
    if (currentStep_ < 0 || currentStep_ >= static_cast<int>(levelData.stepData.size()))
        throw std::runtime_error("level " + std::to_string(level) + " (" + levelData.Scene.path +
                                 ") has no step " + std::to_string(currentStep_ + 1) +
                                 ": LevelsSettings.Levels[].stepData needs one");
    PlayerData& player = PlayerData::Instance();
    analytics::GameAnalytics::Instance().SendLevelStart(
        LevelBuilder::GetNormalizedLevel(level), LevelBuilder::GetLevelName(level), player.LevelCount(),
        level, LevelBuilder::GetLoop(level), false, analytics::LevelDifficult::standard,
        analytics::LevelType::normal);
    player.SetLevelCount(RaisedByOne(player.LevelCount()));

    for (platform::NavigationSurface* surface : world().FindObjectsOfType<platform::NavigationSurface>())
        surface->BuildNavMesh();

    const StepData& currentStepData = levelData.stepData[static_cast<std::size_t>(currentStep_)];

    if (platform::Camera* camera = platform::Camera::main()) {
        platform::Transform& view = camera->transform();
        const platform::Vector3 p = view.position();
        view.SetPosition({p.x, currentStepData.cameraZ, p.z});
    }

    SetCharacters(step_units::Choose(world(), levelData, currentStep_, false));
    const CharacterList units = Characters();
    step_units::Wake(units);
    RaiseBattleEvent(world(), {.kind = BattleEventKind::StepStarted, .step = currentStep_});

    std::vector<Character*> playerSide;
    for (const Ref<Character>& unit : units) {
        if (unit && !unit->IsEnemy())
            playerSide.push_back(unit.Get());
    }
    // Kept alive by its damage listeners and its routine on this component.
    HpRestoreSystem::Create()->Init(playerSide, *this);

    if (platform::TextLabel* label = levelLabel.Get())
        label->text = platform::FormatText(label->text, LevelBuilder::CurrentLevel());

    Fire(GameTriggers::Loaded);
}

int GameRoot::HeroesStanding() {
    int standing = 0;
    for (const Ref<Character>& unit : Characters()) {
        if (unit && !unit->IsEnemy() && unit->CurrentState() != UnitState::Death &&
            unit->CurrentState() != UnitState::Hostage)
            ++standing;
    }
    return standing;
}

Task GameRoot::ShowWinAfterDelay() {
    platform::OwnerWait delay(*this, DelayBeforeResultWindowMs());
    if (!co_await delay)
        co_return;
    const int level = LevelBuilder::CurrentLevel();
    const int coins = CoinsForWin(level, HeroesStanding());
    const int balance = StoreWin(level, coins);
    if (platform::GameObject* ui = gameUI.Get())
        ui->SetActive(false);
    if (ResultWindow* window = resultWindow.Get()) {
        window->SetReward(coins, balance);
        window->ShowWin();
    }
}

Task GameRoot::ShowLoseAfterDelay() {
    platform::OwnerWait delay(*this, DelayBeforeResultWindowMs());
    if (!co_await delay)
        co_return;
    int streak = 0;
    try {
        streak = PlayerData::Instance().RecordLoss();
    } catch (const std::exception& e) {
        // The lose streak only chooses whether a hint is offered: the game goes on without it.
        platform::Log::Warning("the loss of level " + std::to_string(LevelBuilder::CurrentLevel()) +
                               " could not be counted: " + e.what());
    }
    if (platform::GameObject* ui = gameUI.Get())
        ui->SetActive(false);
    if (ResultWindow* window = resultWindow.Get()) {
        window->SetLoseStreak(streak);
        window->ShowLose();
    }
}

void GameRoot::ReportFinishAndReload(GameStates from) {
    const int level = LevelBuilder::CurrentLevel();
    const bool won = from == GameStates::Win;
    // Whole seconds since the level start work, the fraction dropped.
    const int time = static_cast<int>(std::trunc(platform::Time::time() - startTime));
    analytics::GameAnalytics::Instance().SendLevelFinish(
        LevelBuilder::GetNormalizedLevel(level), LevelBuilder::GetLevelName(level),
        PlayerData::Instance().LevelCount(), level, LevelBuilder::GetLoop(level),
        won ? analytics::LevelResult::win : analytics::LevelResult::lose, time, won ? 100 : 1, false,
        analytics::LevelDifficult::standard, analytics::LevelType::normal, 0);
    platform::SceneLoader::Current().LoadSingle("Loading");
}
