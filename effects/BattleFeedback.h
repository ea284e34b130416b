#pragma once
// What the player sees of the battle beyond the scenes themselves, made afresh every frame into
// the world's EffectLayer from the battle's events and the state of the hand and the units:
//
// - the hand: the lifted hero eases up to its carry height, a soft shadow lies on the ground
//   under it and a ring drawn over everything marks where it would land, green where a release
//   puts it down and red where it does not (the hand's own CanDropHere); on release it falls the last stretch
//   and a dust ring spreads where it lands;
// - hits: a white flash on the body hit and a pooled floating damage number;
// - deaths: the body falls (the renderer's "Die" motion), a puff of dust, then fades to a ghost;
// - explosions: a flash, an expanding ring, a scorch mark and a short camera shake;
// - the bomber's fuse glows, faster as it nears its target;
// - a waiting hostage kneels, bound, under a "!" sign; a freed one gets a golden burst;
// - pointers at the screen's edge towards the hostage and the enemies of the step out of view;
// - the level's last kill slows the game down for a moment and the heroes celebrate.
//
// It reads the game and writes only the effect layer and its own damage numbers (objects the
// game never looks at), so a battle goes exactly the same with it as without.

#include <memory>
#include <unordered_map>
#include <vector>

#include "effects/BattleEvents.h"
#include "effects/DamageNumber.h"
#include "platform/render/EffectLayer.h"
#include "support/ObjectPool.h"

namespace effects {

class BattleFeedback {
public:
    // How long the pieces of feedback last, in seconds of game time.
    static constexpr float kLiftSeconds = 0.1f;
    static constexpr float kFallSeconds = 0.14f;
    static constexpr float kDustSeconds = 0.45f;
    static constexpr float kFlashSeconds = 0.15f;
    static constexpr float kNumberSeconds = 0.9f;
    static constexpr float kExplosionRingSeconds = 0.45f;
    static constexpr float kShakeSeconds = 0.35f;
    static constexpr float kSlowMotionSeconds = 0.5f;
    static constexpr float kSlowMotionSpeed = 0.3f;

    static constexpr platform::Color kCanDrop{0.35f, 0.95f, 0.45f, 0.95f};
    static constexpr platform::Color kCannotDrop{1.0f, 0.3f, 0.25f, 0.95f};
    static constexpr platform::Color kHostageColor{1.0f, 0.82f, 0.2f, 1};
    static constexpr platform::Color kEnemyPointerColor{1.0f, 0.38f, 0.32f, 1};

    // Listens to the world's battle channel; the world must outlive this. Updates at the end of
    // every frame, after the frame's events were heard.
    explicit BattleFeedback(platform::World& world);
    ~BattleFeedback();
    BattleFeedback(const BattleFeedback&) = delete;
    BattleFeedback& operator=(const BattleFeedback&) = delete;

    // Fills the effect layer for the frame just ended (the frame hook calls it).
    void Update();

    // How fast the game should run now, 1 being normal: below 1 for a moment after the level's
    // last kill. The desktop loop steps the world that much less often; each step is still the
    // same 1/60 s of game time, so recordings and replays are not affected.
    float PlaySpeed() const;

    // The damage numbers' pool (none before the first hit).
    const Pooling::ObjectPool<DamageNumber>* numbers() const { return pool_.get(); }

private:
    struct Effect {
        BattleEventKind kind;
        double start;
        platform::Vector3 position;
        platform::Vector3 from;  // the lifted or dropped unit's position a frame before
        platform::Ref<Character> unit;
        float radius;
    };

    void OnEvent(const BattleEvent& event);
    void ShowNumber(const BattleEvent& event);
    void DrawHand(platform::EffectLayer& layer);
    // Glows along where the carried hero went, in the worn skin's trail colour.
    void DrawTrail(platform::EffectLayer& layer, const platform::Vector3& at);
    void DrawUnits(platform::EffectLayer& layer, double now);
    void DrawEffects(platform::EffectLayer& layer, double now);
    void DrawNumbers(double now);
    void EnsurePool();

    platform::World& world_;
    platform::World::HookId hook_ = 0;
    BattleEvents::ListenerId listener_ = 0;
    std::vector<Effect> effects_;
    // Each unit's last hit and its death, by object.
    std::unordered_map<std::uint64_t, double> lastHit_;
    std::unordered_map<std::uint64_t, double> diedAt_;
    std::unordered_map<std::uint64_t, platform::Vector3> lastPosition_;
    std::vector<platform::Vector3> trail_;
    double slowMotionFrom_ = -1;
    double celebrationFrom_ = -1;

    platform::Ref<DamageNumber> template_;
    std::unique_ptr<Pooling::ObjectPool<DamageNumber>> pool_;
    std::vector<platform::Ref<DamageNumber>> shown_;
};

}  // namespace effects
