/*
 * Keeps a row of step segments and two text labels in line with the game root. Battle events only
 * trigger Refresh, which reads the step, the win state and the units afresh instead of keeping
 * running counts, so a repeated event does no harm. The segments are built once, by the first
 * Refresh that finds a positive step count, and are only recoloured afterwards.
 */
#include "effects/BattleHud.h"

#include <string>

#include "game/GameRoot.h"
#include "levels/PlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "units/Character.h"

namespace effects {

void BattleHud::MakeSegments(int steps) {
    platform::Scene* scene = gameObject().scene();
    if (scene == nullptr)
        return;
    const float total =
        static_cast<float>(steps) * segmentSize.x + static_cast<float>(steps - 1) * segmentGap;
    for (int i = 0; i < steps; ++i) {
        platform::GameObject& segment = scene->CreateObject("Step " + std::to_string(i + 1), &gameObject());
        segment.layer = gameObject().layer;
        auto& image = segment.AddComponent<platform::Image>();
        image.rect.size = segmentSize;
        // Positions are segment centres, with the row centred on this object: 3 steps of width 90
        // and gap 10 make a total of 290, so the centres lie at -100, 0 and 100.
        image.rect.position = {
            -total * 0.5f + segmentSize.x * 0.5f + static_cast<float>(i) * (segmentSize.x + segmentGap), 0};
        image.color = comingColor;
        segments_.push_back(&image);
    }
}

void BattleHud::OnCreate() {
    listener_ =
        BattleEvents::Of(world()).Subscribe([self = platform::Ref<BattleHud>(this)](const BattleEvent& e) {
            BattleHud* hud = self.Get();
            if (hud == nullptr)
                return;
            switch (e.kind) {
                case BattleEventKind::StepStarted:
                case BattleEventKind::StepCleared:
                case BattleEventKind::UnitDeath:
                case BattleEventKind::Win:
                    hud->Refresh();
                    break;
                default:
                    break;
            }
        });
}

void BattleHud::OnDestroy() {
    BattleEvents::Of(world()).Unsubscribe(listener_);
}

void BattleHud::Refresh() {
    const GameRoot* root = world().FindFirstObjectOfType<GameRoot>();
    if (root == nullptr || !root->stateMachine)
        return;
    const int steps = root->GetStepsCount();
    // With no steps yet the list stays empty, so a later event tries again.
    if (segments_.empty() && steps > 0)
        MakeSegments(steps);
    // A win fills the whole bar whatever the current step is. Otherwise, at step 1 of 3, segment 0
    // is done, 1 is current and 2 is still to come.
    const bool won = root->stateMachine->currentState() == GameStates::Win;
    for (int i = 0; i < static_cast<int>(segments_.size()); ++i) {
        platform::Image* segment = segments_[static_cast<std::size_t>(i)].Get();
        if (segment == nullptr)
            continue;
        const bool done = i < root->CurrentStep() || won;
        segment->color = done ? doneColor : i == root->CurrentStep() ? currentColor : comingColor;
    }
    int enemies = 0;
    // The list can hold empty refs and dead units, so both are skipped here.
    for (const auto& ref : root->Characters()) {
        const Character* unit = ref.Get();
        if (unit != nullptr && unit->IsEnemy() && unit->IsAlive())
            ++enemies;
    }
    if (platform::TextLabel* label = coinsLabel.Get())
        label->text = std::to_string(PlayerData::Instance().Coins());
    if (platform::TextLabel* label = enemiesLabel.Get()) {
        label->text = enemies == 0   ? std::string("Step cleared")
                      : enemies == 1 ? std::string("1 enemy left")
                                     : std::to_string(enemies) + " enemies left";
    }
}

}  // namespace effects
