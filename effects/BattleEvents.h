#pragma once
// What happened in the battle during a frame, as the player should see and hear it: a hero
// lifted or put down, hits, shots, explosions, deaths, a freed hostage, the end of the level and
// button clicks. BattleObserver watches a world after every frame and reports these; it only
// reads the game and subscribes to the units' damage events, so nothing it does changes how a
// battle goes.
//
//     effects::BattleObserver observer(world);
//     observer.AddListener([](const effects::BattleEvent& e) { ... });
//     world.Step();   // events of the frame are reported at its end

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/World.h"
#include "units/Character.h"

namespace effects {

enum class BattleEventKind {
    Lift,          // the hand picked a hero up
    Drop,          // the hand put it down (position: where it landed)
    SwordHit,      // a melee strike landed (amount: the damage)
    BowShot,       // an arrow left a bow (position: where it starts)
    ArrowHit,      // an arrow struck (amount: the damage)
    Explosion,     // a bomber blew up (position: its centre, radius: its reach)
    UnitDeath,     // a unit died
    HostageFreed,  // a hostage was freed and joins the heroes
    Win,           // the last step is cleared
    Lose,          // every hero is dead
    LastKill,      // the last enemy of the level fell (reported with Win)
    Button,        // an interface button was clicked
};

std::string_view ToString(BattleEventKind kind);

struct BattleEvent {
    BattleEventKind kind;
    platform::Vector3 position{0, 0, 0};
    // The unit concerned: the one lifted, put down, hit, killed or freed; the shooter or the bomber.
    platform::Ref<Character> unit;
    float amount = 0;  // damage of a hit (infinite for an explosion's)
    float radius = 0;  // reach of an explosion
};

class BattleObserver {
public:
    using Listener = std::function<void(const BattleEvent&)>;

    // Watches `world` from its next frame on, at the end of each frame.
    explicit BattleObserver(platform::World& world);
    ~BattleObserver();
    BattleObserver(const BattleObserver&) = delete;
    BattleObserver& operator=(const BattleObserver&) = delete;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

    // Compares the world with the last frame and reports what changed (the frame hook calls it).
    void Observe();

private:
    struct UnitMemory;
    void Report(const BattleEvent& event);
    void WatchUnit(Character& unit);
    void ObserveHand();
    void ObserveShots();
    void ObserveButtons();
    void ObserveFlow();

    platform::World& world_;
    platform::World::HookId hook_ = 0;
    std::vector<Listener> listeners_;
    // Shared with the damage and click listeners the observer leaves on units and buttons, which
    // may outlive it: they do nothing once it is gone.
    std::shared_ptr<std::vector<BattleEvent>> pending_;
    std::unordered_map<std::uint64_t, UnitMemory> units_;
    std::unordered_set<std::uint64_t> bulletsFlying_;
    std::unordered_set<std::uint64_t> buttonsWatched_;
    platform::Ref<Character> carried_;
    int flowState_ = -1;
    std::optional<BattleEvent> lastEnemyDeath_;
};

// The sound each event plays; empty for events that have none of their own.
std::string_view SoundFor(BattleEventKind kind);

}  // namespace effects
