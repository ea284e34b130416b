#pragma once
// The tuning the units read from the game settings asset.

#include "units/HpRestoreSystem.h"

namespace unit_settings {

RestoreTuning Restore();

}  // namespace unit_settings
