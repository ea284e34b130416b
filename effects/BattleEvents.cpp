/*
 * Turns the state of the world into battle events by comparing it, at the end of each frame, with
 * what was remembered from the frame before. Damage and button callbacks only append to the shared
 * queue pending_; Observe() drains it and passes its events to the listeners, along with the
 * lifts, shots, deaths and flow changes it finds itself. Units, bullets and buttons are remembered
 * by a key made from their object id. The order inside Observe() matters: hits go out before
 * deaths, and Win or Lose comes last.
 */
#include "effects/BattleEvents.h"

#include <cmath>
#include <unordered_set>

#include "behaviours/Bullet.h"
#include "behaviours/KamikadzeAttackState.h"
#include "behaviours/RangeAttackStateController.h"
#include "game/GameRoot.h"
#include "platform/ui/Button.h"
#include "units/GOD.h"

namespace effects {
namespace {

// Puts the generation in the upper 32 bits and the index in the lower, so generation 2, index 5
// gives 2 * 2^32 + 5. An id that repeats an index with another generation gets another key and
// counts as a new object.
std::uint64_t Key(platform::ObjectId id) {
    return (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
}

// What kind of hit a strike from `sender` is: an explosion, an arrow or a blade.
BattleEventKind HitKindOf(const Character* sender) {
    // Judged by the attack state the sender has when the damage event fires. A null sender leaves
    // attack null, both casts then give null, and the hit counts as a blade.
    const BaseAttackStateController* attack = sender != nullptr ? sender->attackState.Get() : nullptr;
    if (dynamic_cast<const KamikadzeAttackState*>(attack) != nullptr)
        return BattleEventKind::Explosion;
    if (dynamic_cast<const RangeAttackStateController*>(attack) != nullptr)
        return BattleEventKind::ArrowHit;
    return BattleEventKind::SwordHit;
}

}  // namespace

std::string_view ToString(BattleEventKind kind) {
    switch (kind) {
        case BattleEventKind::Lift:
            return "Lift";
        case BattleEventKind::Drop:
            return "Drop";
        case BattleEventKind::SwordHit:
            return "SwordHit";
        case BattleEventKind::BowShot:
            return "BowShot";
        case BattleEventKind::ArrowHit:
            return "ArrowHit";
        case BattleEventKind::Explosion:
            return "Explosion";
        case BattleEventKind::UnitDeath:
            return "UnitDeath";
        case BattleEventKind::HostageFreed:
            return "HostageFreed";
        case BattleEventKind::Win:
            return "Win";
        case BattleEventKind::Lose:
            return "Lose";
        case BattleEventKind::LastKill:
            return "LastKill";
        case BattleEventKind::Button:
            return "Button";
    }
    return "?";
}

// LastKill gets an empty name: ObserveFlow() reports it just before Win, which brings its own
// sound.
std::string_view SoundFor(BattleEventKind kind) {
    switch (kind) {
        case BattleEventKind::Lift:
            return "lift";
        case BattleEventKind::Drop:
            return "drop";
        case BattleEventKind::SwordHit:
            return "sword_hit";
        case BattleEventKind::BowShot:
            return "bow_shot";
        case BattleEventKind::ArrowHit:
            return "arrow_hit";
        case BattleEventKind::Explosion:
            return "explosion";
        case BattleEventKind::UnitDeath:
            return "unit_death";
        case BattleEventKind::HostageFreed:
            return "hostage_freed";
        case BattleEventKind::Win:
            return "win";
        case BattleEventKind::Lose:
            return "lose";
        case BattleEventKind::LastKill:
            return "";
        case BattleEventKind::Button:
            return "button";
    }
    return "";
}

// What Observe() last saw of one unit. alive and hostage are compared with the current state to
// find a change, seen marks the entries still in the world, and exploded lets a bomber's blast be
// reported once.
struct BattleObserver::UnitMemory {
    platform::Ref<Character> unit;
    bool alive = true;
    bool hostage = false;
    bool exploded = false;
    bool seen = false;
    unsigned long long subscription = 0;
};

BattleObserver::BattleObserver(platform::World& world)
    : world_(world), pending_(std::make_shared<std::vector<BattleEvent>>()) {
    hook_ = world_.AddHook(platform::FramePhase::EndFrame, [this] { Observe(); });
}

BattleObserver::~BattleObserver() {
    world_.RemoveHook(hook_);
    for (auto& [key, memory] : units_) {
        if (Character* unit = memory.unit.Get())
            unit->TakeDamageEvent.Unsubscribe(memory.subscription);
    }
}

void BattleObserver::Report(const BattleEvent& event) {
    for (const Listener& listener : listeners_)
        listener(event);
}

// Records the unit's present state as the baseline, so a unit that is already dead when first seen
// raises no UnitDeath.
void BattleObserver::WatchUnit(Character& unit) {
    UnitMemory memory;
    memory.unit = &unit;
    memory.alive = unit.CurrentState() != UnitState::Death;
    memory.hostage = unit.CurrentState() == UnitState::Hostage;
    std::weak_ptr<std::vector<BattleEvent>> pending = pending_;
    const platform::Ref<Character> target(&unit);
    memory.subscription = unit.TakeDamageEvent.Subscribe([pending, target](float amount, Character* sender) {
        const auto events = pending.lock();
        Character* hit = target.Get();
        if (!events || hit == nullptr)
            return;
        const BattleEventKind kind = HitKindOf(sender);
        // Explosion is returned only for a non-null sender, so sender can be dereferenced in this
        // branch.
        if (kind == BattleEventKind::Explosion) {
            // One explosion however many it hits; the bomber is among them.
            events->push_back({kind, sender->Position(), sender, amount, 0});
        } else {
            events->push_back({kind, hit->Position(), target, amount, 0});
        }
    });
    units_.emplace(Key(unit.Id()), std::move(memory));
}

void BattleObserver::Observe() {
    for (auto& [key, memory] : units_)
        memory.seen = false;
    std::vector<BattleEvent> deaths;
    std::vector<BattleEvent> freed;
    for (Character* unit : world_.FindObjectsOfType<Character>(true)) {
        auto it = units_.find(Key(unit->Id()));
        if (it == units_.end()) {
            WatchUnit(*unit);
            units_.at(Key(unit->Id())).seen = true;
            continue;
        }
        UnitMemory& memory = it->second;
        memory.seen = true;
        // A hostage that dies leaves the Hostage state too; the check on alive further down keeps
        // that from being reported as freed.
        const bool hostage = unit->CurrentState() == UnitState::Hostage;
        // A carried unit counts as not alive to the game (nothing can hit it); only the Death
        // state is a death.
        const bool alive = unit->CurrentState() != UnitState::Death;
        // Only the step from alive to dead counts, so a body that stays in the scene is reported
        // once.
        if (memory.alive && !alive) {
            deaths.push_back({BattleEventKind::UnitDeath, unit->Position(), unit, 0, 0});
            if (unit->IsEnemy())
                lastEnemyDeath_ = deaths.back();
        }
        if (memory.hostage && !hostage && alive)
            freed.push_back({BattleEventKind::HostageFreed, unit->Position(), unit, 0, 0});
        memory.alive = alive;
        memory.hostage = hostage;
    }
    // Units of unloaded scenes are forgotten; their damage lists went with them.
    std::erase_if(units_, [](const auto& entry) { return !entry.second.seen; });

    ObserveHand();
    ObserveShots();

    std::vector<BattleEvent> hits;
    // Swapping empties the queue before any listener runs: whatever is queued during the reports
    // waits for the next Observe() instead of growing the vector being walked.
    hits.swap(*pending_);
    for (BattleEvent& event : hits) {
        if (event.kind == BattleEventKind::Explosion) {
            Character* bomber = event.unit.Get();
            // A blast that struck five units queued five events with the bomber as their unit; the
            // first sets exploded and the other four are skipped. A bomber that no longer exists
            // is skipped as well.
            auto it = bomber != nullptr ? units_.find(Key(bomber->Id())) : units_.end();
            if (it == units_.end() || it->second.exploded)
                continue;
            it->second.exploded = true;
            if (const auto* attack = dynamic_cast<const KamikadzeAttackState*>(bomber->attackState.Get()))
                event.radius = attack->explosionRange;
        }
        Report(event);
    }
    for (const BattleEvent& event : freed)
        Report(event);
    for (const BattleEvent& event : deaths)
        Report(event);
    ObserveButtons();
    // Runs after the deaths so that LastKill and Win follow the UnitDeath of the same frame.
    ObserveFlow();
}

// If the hand swaps one unit for another within a frame, Drop for the old one comes before Lift
// for the new. A carried unit that has vanished reads as null and gives no Drop.
void BattleObserver::ObserveHand() {
    const GOD* hand = world_.FindFirstObjectOfType<GOD>();
    Character* now = hand != nullptr ? hand->target.Get() : nullptr;
    Character* before = carried_.Get();
    if (now == before)
        return;
    if (before != nullptr)
        Report({BattleEventKind::Drop, before->Position(), before, 0, 0});
    if (now != nullptr)
        Report({BattleEventKind::Lift, now->Position(), now, 0, 0});
    carried_ = now;
}

void BattleObserver::ObserveShots() {
    // A bullet is shown while it flies: one shown now that was not last frame has just been shot.
    std::unordered_set<std::uint64_t> flying;
    for (Bullet* bullet : world_.FindObjectsOfType<Bullet>()) {
        const std::uint64_t key = Key(bullet->Id());
        flying.insert(key);
        if (!bulletsFlying_.contains(key))
            Report({BattleEventKind::BowShot, bullet->transform().position(), nullptr, 0, 0});
    }
    // The set is replaced, not added to, so a bullet that stops flying and is shot again later is
    // reported anew.
    bulletsFlying_ = std::move(flying);
}

void BattleObserver::ObserveButtons() {
    std::unordered_set<std::uint64_t> buttons;
    for (platform::Button* button : world_.FindObjectsOfType<platform::Button>(true)) {
        const std::uint64_t key = Key(button->Id());
        buttons.insert(key);
        // Each button gets one listener, since a second would report every click twice.
        if (buttonsWatched_.contains(key))
            continue;
        std::weak_ptr<std::vector<BattleEvent>> pending = pending_;
        button->AddListener([pending] {
            if (const auto events = pending.lock())
                events->push_back({BattleEventKind::Button});
        });
    }
    buttonsWatched_ = std::move(buttons);
}

// Reads the state once per call and acts only when it has changed; -1 stands for no root or no
// machine. Loading drops the remembered enemy death so that a later win cannot replay one from
// before it.
void BattleObserver::ObserveFlow() {
    const GameRoot* root = world_.FindFirstObjectOfType<GameRoot>();
    const int state =
        root != nullptr && root->stateMachine ? static_cast<int>(root->stateMachine->currentState()) : -1;
    if (state == flowState_)
        return;
    flowState_ = state;
    if (state == static_cast<int>(GameStates::Win)) {
        if (lastEnemyDeath_)
            Report({BattleEventKind::LastKill, lastEnemyDeath_->position, lastEnemyDeath_->unit, 0, 0});
        Report({BattleEventKind::Win});
    } else if (state == static_cast<int>(GameStates::Lose)) {
        Report({BattleEventKind::Lose});
    } else if (state == static_cast<int>(GameStates::Loading)) {
        lastEnemyDeath_.reset();
    }
}

}  // namespace effects
