#pragma once
// The battle's own interface under the level label: a bar of one segment per step of the level
// (cleared steps filled gold, the one being fought white, those to come dim) and how many
// enemies of the step are still standing. It is redrawn when the battle says something changed
// (a step started or cleared, a death, the win), reading the game root, and writes only its own
// interface elements.

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "units/BattleEvents.h"

namespace effects {

class BattleHud final : public platform::Component {
    SKYHAND_COMPONENT(BattleHud)

public:
    // The count's label; its text is written as "3 enemies left", "1 enemy left", or "Step
    // cleared".
    platform::Ref<platform::TextLabel> enemiesLabel;
    // Optional: the player's coin balance.
    platform::Ref<platform::TextLabel> coinsLabel;
    // Each step's segment, made when the level has started, as children of this object.
    platform::Vector2 segmentSize{90, 16};
    float segmentGap = 10;
    platform::Color doneColor{1, 0.8f, 0.25f, 1};
    platform::Color currentColor{1, 1, 1, 1};
    platform::Color comingColor{0.1f, 0.12f, 0.16f, 0.55f};

    void Fields(platform::Archive& ar) override {
        ar("enemiesLabel", enemiesLabel);
        ar("coinsLabel", coinsLabel);
        ar("segmentSize", segmentSize);
        ar("segmentGap", segmentGap);
        ar("doneColor", doneColor);
        ar("currentColor", currentColor);
        ar("comingColor", comingColor);
    }
    // Listens from its creation on, so it hears the level's start in the same frame.
    void OnCreate() override;
    void OnDestroy() override;

    // The segments made so far (none before the level has started).
    const std::vector<platform::Ref<platform::Image>>& segments() const { return segments_; }

private:
    void MakeSegments(int steps);
    void Refresh();

    std::vector<platform::Ref<platform::Image>> segments_;
    BattleEvents::ListenerId listener_ = 0;
};

}  // namespace effects
