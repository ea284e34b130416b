/*
 * Heals units that have gone unhurt for a while. Init hooks a damage listener onto each unit that
 * stamps the hit time in lastAttackTime, and DoRestore, run on the host, compares those stamps
 * with the clock every frame.
 */
#include "units/HpRestoreSystem.h"

#include "platform/core/Time.h"
#include "units/Character.h"
#include "units/UnitSettings.h"

std::shared_ptr<HpRestoreSystem> HpRestoreSystem::Create() {
    return std::shared_ptr<HpRestoreSystem>(new HpRestoreSystem());
}

void HpRestoreSystem::Init(const std::vector<Character*>& characters, platform::Component& host) {
    Init(characters, host, unit_settings::Restore());
}

void HpRestoreSystem::Init(const std::vector<Character*>& characters, platform::Component& host,
                           RestoreTuning tuning) {
    std::shared_ptr<HpRestoreSystem> self = shared_from_this();
    for (Character* unit : characters) {
        platform::Ref<Character> ref(unit);
        unit->TakeDamageEvent.Subscribe([self, ref](float, Character*) {
            for (auto& [who, time] : self->lastAttackTime) {
                if (who == ref)
                    time = platform::Time::time();
            }
        });
    }
    lastAttackTime.clear();
    for (Character* unit : characters)
        lastAttackTime.emplace_back(platform::Ref<Character>(unit), 0.0f);
    host.StartRoutine(DoRestore(self, tuning));
}

platform::Routine HpRestoreSystem::DoRestore(std::shared_ptr<HpRestoreSystem> self, RestoreTuning settings) {
    while (true) {
        const float now = platform::Time::time();
        for (auto& [ref, time] : self->lastAttackTime) {
            Character* unit = ref.Get();
            // The comparison is strict: with a delay of 3, a unit hit at 10 is still skipped at 13
            // and heals only after that. A unit that is gone is skipped too.
            if (unit == nullptr || !(now - time > settings.DelayAfterDamage))
                continue;
            const float healed = unit->Health() + settings.HpPerSecond * platform::Time::deltaTime();
            // The clamp stops the last step at full health: 99.9 of 100 plus a gain of 0.2 gives
            // 100.
            unit->SetHealth(platform::math::Clamp(healed, 0.0f, unit->MaxHealth()));
        }
        co_await platform::NextFrame{};
    }
}
