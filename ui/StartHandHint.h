#pragma once
// The hand drawn over the first level's start overlay: it presses on one of the heroes, drags it
// ahead and releases it, over and over, to show what the hand of the game does. Only a picture:
// it reads no input and changes nothing in the game, and it is hidden with the overlay (put it
// inside the overlay object).
//
// `hand` is an interface element whose pivot is the fingertip; it is placed at the fingertip's
// pixel each frame (anchor it at the screen's bottom-left corner). `pressMark` shows while the
// finger is down.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiLayout.h"

class Character;

class StartHandHint final : public platform::Component {
    SKYHAND_COMPONENT(StartHandHint)

public:
    void Fields(platform::Archive& ar) override {
        ar("hand", hand);
        ar("pressMark", pressMark);
        ar("dragOffset", dragOffset);
        ar("restOffset", restOffset);
    }
    void Update() override;

    // --- editor fields ---
    platform::Ref<platform::UiElement> hand;
    platform::Ref<platform::UiElement> pressMark;
    // Where the hero is carried, from where it stands (world units).
    platform::Vector3 dragOffset{2, 0, -4};
    // Where the hand comes in from, from the hero's pixel (reference pixels).
    platform::Vector2 restOffset{160, -260};

private:
    // The first hero of the step, standing and not a hostage; none when there is none.
    Character* ShownHero();
    void Show(bool visible, bool pressed);

    float shownFor_ = 0;
};
