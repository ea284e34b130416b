#pragma once
// The start overlay, and the controller of the game's Tutorial state (first level only): while
// the state is current the overlay (and the start camera, when one is set) is shown, and once
// the player has held the pointer down for kHoldToStartSeconds in one press the game goes on.
//
// Put this component on an object that stays shown; the overlay is a separate object, hidden in
// the scene and shown only while the state is current.

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "statemachine/StateData.h"

class TapToStart final : public platform::Component, public Tessark::StateMachine::IStateController {
    SKYHAND_COMPONENT(TapToStart)

public:
    // A press held this long closes the overlay; shorter presses start again from 0.
    static constexpr float kHoldToStartSeconds = 0.15f;

    void Fields(platform::Archive& ar) override {
        ar("tapToStartUI", tapToStartUI);
        ar("startCamera", startCamera);
    }

    // Shows the overlay and the start camera, and starts waiting for the press.
    void OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase> data) override;
    // Stops waiting, hides the overlay and the start camera; returns none.
    std::shared_ptr<Tessark::StateMachine::ExitDataBase> OnExited() override;

    platform::Routine WaitForDrag();

    // --- editor fields ---
    platform::Ref<platform::GameObject> tapToStartUI;
    // Optional: the camera the game is seen through while the overlay shows.
    platform::Ref<platform::VirtualCamera> startCamera;

    // The running wait; empty until the first entry.
    platform::RoutineHandle waitForDrag;
};
