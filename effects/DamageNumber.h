#pragma once
// A floating damage number: a small world-space canvas with one text label, made from a template
// and handed out by a Pooling::ObjectPool, so a battle's many hits make no new objects once the
// pool has grown to the most numbers on screen at once.

#include "platform/core/Component.h"
#include "platform/ui/TextLabel.h"

namespace effects {

class DamageNumber final : public platform::Component {
    SKYHAND_COMPONENT(DamageNumber)

public:
    platform::Ref<platform::TextLabel> label;

    void Fields(platform::Archive& ar) override { ar("label", label); }

    // --- run-time state, set when the number is shown ---
    double shownAt = 0;
    platform::Vector3 origin{0, 0, 0};
    platform::Color color{1, 1, 1, 1};
};

}  // namespace effects
