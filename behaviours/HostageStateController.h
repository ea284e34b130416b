#pragma once
// The Hostage behaviour: the unit wears the hostage look and, every 0.05 s, watches for a rescuer
// within the rescue range. Rescuers are the heroes that were in play when the watch started (any
// unit not an enemy, other than the hostage itself); one frees the hostage when it is not being
// carried, stands within ResqueRange (3D, inclusive) and is not a waiting hostage itself. Being
// alive does not matter. When freed, the unit takes its own material back and goes to Idle.

#include <memory>
#include <string>

#include "levels/SettingsRecords.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "statemachine/StateData.h"

class Character;

class HostageStateController final : public Tessark::StateMachine::IStateController {
public:
    static constexpr float kWatchInterval = 0.05f;

    // Takes the hostage settings of the game settings asset (a fresh record when there is none).
    explicit HostageStateController(Character& owner);

    platform::Ref<Character> owner;
    HostageSettings settings;
    // The watch last started; still set after it ended or was stopped.
    platform::RoutineHandle waitForHeroRoutine;

    // Starts the watch (its first pass runs inside), then puts on the hostage material.
    void OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase> data) override;
    // Puts the body's own material back, then stops the watch.
    std::shared_ptr<Tessark::StateMachine::ExitDataBase> OnExited() override;

    platform::Routine DoWaitForHero();

private:
    const std::string& defaultMaterial() const;

    // What the body wore before the hostage look, for a unit whose DefaultMaterial is not set.
    std::string wornBefore_;
    bool lookApplied_ = false;
};
