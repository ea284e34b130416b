#pragma once
// The tuning records held inside the GameSettings asset. The initialisers are the values a new
// record starts with in the editor.

#include <string>

#include "platform/core/Archive.h"
#include "platform/math/Math.h"

struct GeneralSettings {
    // Wait between entering Win or Lose and showing the result window (the same for both).
    float DelayBeforeWinScreen = 1.0f;
    // Colour a unit's body fades to when it dies, and how long the fade takes.
    platform::Color DeathColor{0, 0, 0, 0};
    float DeathColorTime = 0;

    void Fields(platform::Archive& ar) {
        ar("DelayBeforeWinScreen", DelayBeforeWinScreen);
        ar("DeathColor", DeathColor);
        ar("DeathColorTime", DeathColorTime);
    }
};

struct HostageSettings {
    // A hostage is freed by a hero at most this far from it.
    float ResqueRange = 3.0f;
    // Project path of the body material a hostage wears ("Assets/Materials/Hostage.mat"); empty
    // for none.
    std::string Material;

    void Fields(platform::Archive& ar) {
        ar("ResqueRange", ResqueRange);
        ar("Material", Material);
    }
};

struct RestoreSettings {
    // Heroes regain health once strictly more than this many seconds have passed since their
    // last hit, at HpPerSecond.
    float DelayAfterDamage = 0;
    float HpPerSecond = 0;

    void Fields(platform::Archive& ar) {
        ar("DelayAfterDamage", DelayAfterDamage);
        ar("HpPerSecond", HpPerSecond);
    }
};
