#pragma once
// Heals the player's units when they have not been hit for a while: once per frame, every unit
// whose last damage lies more than DelayAfterDamage in the past gains HpPerSecond x delta time,
// up to its full health.

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

class Character;

struct RestoreTuning {
    float DelayAfterDamage = 0;
    float HpPerSecond = 0;
};

class HpRestoreSystem : public std::enable_shared_from_this<HpRestoreSystem> {
public:
    // Made shared: its damage listeners and its routine keep it alive for the level.
    static std::shared_ptr<HpRestoreSystem> Create();

    // Looks after `characters` and starts healing as a frame routine on `host` (the game root),
    // with the tuning read once when the routine starts.
    void Init(const std::vector<Character*>& characters, platform::Component& host);
    void Init(const std::vector<Character*>& characters, platform::Component& host, RestoreTuning tuning);

    // For each unit looked after: the frame-clock time of its last accepted hit; 0 until then.
    std::vector<std::pair<platform::Ref<Character>, float>> lastAttackTime;

private:
    HpRestoreSystem() = default;
    static platform::Routine DoRestore(std::shared_ptr<HpRestoreSystem> self, RestoreTuning settings);
};
