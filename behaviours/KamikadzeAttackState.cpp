#include "behaviours/KamikadzeAttackState.h"

#include <limits>
#include <vector>

#include "platform/core/World.h"
#include "units/BattleEvents.h"
#include "units/Character.h"
#include "units/UnitRoster.h"

void KamikadzeAttackState::Fields(platform::Archive& ar) {
    ar("explosionRange", explosionRange);
    ar("vfxPrefab", vfxPrefab);
}

bool KamikadzeAttackState::AttackTarget() {
    Character* unit = owner();
    const platform::Vector3 centre = unit->Position();
    if (!exploded_) {
        exploded_ = true;
        RaiseBattleEvent(world(), {BattleEventKind::Explosion, centre, unit, 0, explosionRange});
    }
    // A copy: the hits run other units' reactions, and nothing they do may change whom this walk
    // visits.
    const std::vector<platform::Ref<Character>> inPlay = UnitRoster::Of(world()).InPlay();
    for (const platform::Ref<Character>& entry : inPlay) {
        Character* victim = entry.Get();
        if (victim == nullptr || !victim->IsAlive())
            continue;
        if (platform::math::Distance(victim->Position(), centre) <= explosionRange)
            victim->Hit(std::numeric_limits<float>::infinity(), unit);
    }
    if (const platform::GameObject* effect = vfxPrefab.Get()) {
        platform::GameObject& made =
            world().Instantiate(*effect, centre, effect->transform().localRotation());
        if (!made.activeSelf())
            made.SetActive(true);  // the template is kept hidden in the unit; its copies show
    }
    return true;
}
