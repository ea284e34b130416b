#pragma once
// The health bar floating above a unit: its fill follows the unit's health, it faces the main
// camera, and it hides itself once the unit's health is gone.

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "units/Character.h"

class HpBar final : public platform::Component {
    SKYHAND_COMPONENT(HpBar)

public:
    void Fields(platform::Archive& ar) override {
        ar("character", character);
        ar("fill", fill);
    }
    void Update() override;

    // --- editor fields ---
    platform::Ref<Character> character;
    // Its fill amount shows Health / MaxHealth.
    platform::Ref<platform::Image> fill;
};
