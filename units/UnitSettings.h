#pragma once
// The tuning the units read from the game settings asset.

#include "levels/SettingsRecords.h"
#include "units/HpRestoreSystem.h"

namespace unit_settings {

// The records of the GameSettings asset; a fresh record's values when no asset is found.
const GeneralSettings& General();
RestoreTuning Restore();

}  // namespace unit_settings
