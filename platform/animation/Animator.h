#pragma once
// An animation controller's parameters: named floats ("Speed") and triggers ("Attack", "Die").
// The editor declares the names ("floats", "triggers"); setting a name that is not declared, or
// one of the other kind, does nothing and logs one warning per animator and name, as an engine's
// controller would.
//
// Headless keeps the values; the desktop turns them into simple procedural motion, taking each
// trigger with ConsumeTrigger() the way a controller's transition would. Tests read how often
// and when each trigger was set.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class Animator final : public Component {
    SKYHAND_COMPONENT(Animator)

public:
    std::vector<std::string> floatParameters;
    std::vector<std::string> triggerParameters;

    void Fields(Archive& ar) override {
        ar("floats", floatParameters);
        ar("triggers", triggerParameters);
    }

    // Makes room for every declared trigger, so a unit's first attack or death later in a fight
    // allocates nothing.
    void OnCreate() override;

    bool HasFloat(std::string_view name) const;
    bool HasTrigger(std::string_view name) const;

    void SetFloat(std::string_view name, float value);
    // 0 for a float never set (and, with a warning, for a name that is not a declared float).
    float GetFloat(std::string_view name) const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Clears a set trigger and tells whether it was set (the desktop's motion starting).
    bool ConsumeTrigger(std::string_view name);

    // How many times the trigger was set, and the game time of the last time; for tests and the
    // desktop's motion. Undeclared names read as never set, without a warning.
    std::uint32_t TriggerCount(std::string_view name) const;
    std::optional<double> LastTriggerTime(std::string_view name) const;

private:
    struct TriggerState {
        bool set = false;
        std::uint32_t count = 0;  // 0: never set, lastTime means nothing
        double lastTime = 0;
    };

    // Warns once per name and kind of use.
    void Undeclared(std::string_view name, std::string_view expectedKind) const;

    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TriggerState, std::less<>> triggers_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace platform
