/*
 * Keeps a unit in its hostage state until a rescuer comes near. Entering starts a watch routine on
 * the unit and may swap the body material; the routine fires HostageRemove once a rescuer is in
 * range. Leaving puts a material back and stops the watch. The unit is held through a reference
 * that can go empty, so each method looks it up again before use.
 */
#include "behaviours/HostageStateController.h"

#include <vector>

#include "levels/GameSettings.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "units/Character.h"
#include "units/UnitPresentation.h"
#include "units/UnitRoster.h"

using platform::Ref;

namespace {

// Without a GameSettings instance the defaults of HostageSettings apply. The constructor takes the
// result once, so later changes to the settings do not reach an existing controller.
HostageSettings CurrentHostageSettings() {
    const GameSettings* game = GameSettings::Instance();
    return game != nullptr ? game->HostageSettings : HostageSettings{};
}

}  // namespace

HostageStateController::HostageStateController(Character& unit)
    : owner(unit), settings(CurrentHostageSettings()) {}

const std::string& HostageStateController::defaultMaterial() const {
    // Static, so the returned reference stays valid when the unit is gone.
    static const std::string none;
    const Character* unit = owner.Get();
    return unit != nullptr ? unit->DefaultMaterial : none;
}

void HostageStateController::OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase>) {
    Character* unit = owner.Get();
    if (unit == nullptr)
        return;
    waitForHeroRoutine = unit->StartRoutine(DoWaitForHero());
    // An empty hostage material means no hostage look: the body keeps what it wears rather than
    // being left with no material at all.
    if (!settings.Material.empty()) {
        const platform::MeshRenderer* body = unit->MeshRenderer.Get();
        // Must be read before the swap below, which replaces it.
        wornBefore_ = body != nullptr ? body->materialPath : std::string();
        unit_presentation::SetBodyMaterial(*unit, settings.Material);
        lookApplied_ = true;
    }
}

std::shared_ptr<Tessark::StateMachine::ExitDataBase> HostageStateController::OnExited() {
    Character* unit = owner.Get();
    if (unit == nullptr)
        return nullptr;
    // The unit's own default material wins over the remembered one, which is used only if the
    // hostage look was put on.
    if (!defaultMaterial().empty()) {
        unit_presentation::SetBodyMaterial(*unit, defaultMaterial());
    } else if (lookApplied_) {
        unit_presentation::SetBodyMaterial(*unit, wornBefore_);
    }
    lookApplied_ = false;
    if (waitForHeroRoutine)
        unit->StopRoutine(waitForHeroRoutine);
    return nullptr;
}

platform::Routine HostageStateController::DoWaitForHero() {
    // The rescuers are taken once: a hero that joins the roster later never frees this hostage.
    std::vector<Ref<Character>> rescuers;
    if (Character* unit = owner.Get()) {
        for (const Ref<Character>& entry : UnitRoster::Of(unit->world()).InPlay()) {
            const Character* candidate = entry.Get();
            if (candidate != nullptr && !candidate->IsEnemy() && candidate != unit)
                rescuers.push_back(entry);
        }
    }
    // With no rescuers the loop still runs, until the unit is gone or OnExited stops it.
    while (true) {
        Character* unit = owner.Get();
        if (unit == nullptr)
            co_return;
        for (const Ref<Character>& entry : rescuers) {
            const Character* rescuer = entry.Get();
            if (rescuer == nullptr)
                continue;
            // A carried hero passing overhead does not free anyone; nor does another hostage.
            if (rescuer->CurrentState() == UnitState::Flying || rescuer->IsHostage)
                continue;
            // Straight 3D distance, so height counts too; a rescuer exactly at the range frees the
            // hostage. The routine ends after firing, so it triggers once per stay.
            if (platform::math::Distance(rescuer->Position(), unit->Position()) <= settings.ResqueRange) {
                unit->Fire(UnitTrigger::HostageRemove);
                co_return;
            }
        }
        co_await platform::WaitSeconds{kWatchInterval};
    }
}
