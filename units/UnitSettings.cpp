/*
 * Reads the units' tuning from the game settings, with default values when there is no settings
 * instance.
 */
#include "units/UnitSettings.h"

#include "levels/GameSettings.h"

namespace unit_settings {

const GeneralSettings& General() {
    // Static, so the returned reference outlives the call.
    static const GeneralSettings fresh;
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr ? settings->GeneralSettings : fresh;
}

RestoreTuning Restore() {
    const GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        return {};
    return {settings->RestoreSettings.DelayAfterDamage, settings->RestoreSettings.HpPerSecond};
}

}  // namespace unit_settings
