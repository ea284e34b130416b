/*
 * Turns battle events into short visuals: rings, glows, markers, changed looks, camera shake, slow
 * motion and floating damage numbers. OnEvent mostly records what happened and when; the
 * end-of-frame hook runs Update, which clears the effect layer and draws it again from the age of
 * each record on the world's clock. The order in Update matters: DrawUnits sets a unit's look
 * before DrawEffects adds lift and fall offsets to it, and positions are saved last, for the next
 * frame's events to start from.
 */
#include "effects/BattleFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameRoot.h"
#include "levels/ShopSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiLayout.h"
#include "units/GOD.h"
#include "units/UnitControllers.h"

namespace effects {
namespace {

using platform::Color;
using platform::EffectGlow;
using platform::EffectLayer;
using platform::EffectMarker;
using platform::EffectRing;
using platform::MarkerShape;
using platform::ObjectLook;
using platform::Vector3;

// Generation 2 and index 5 give 0x200000005. Keeping the generation in the key stops a new object
// with a reused index from taking over an old one's hit or death time.
std::uint64_t Key(platform::ObjectId id) {
    return (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Starts fast and slows toward 1: halfway through it is already at 0.875. Input outside 0 to 1 is
// clamped, so a late frame cannot overshoot.
float EaseOut(float t) {
    const float u = 1 - Clamp01(t);
    return 1 - u * u * u;
}

// Scales the colour's own alpha instead of replacing it: 0.75 with a factor of 0.8 gives 0.6.
Color WithAlpha(Color c, float alpha) {
    c.a *= Clamp01(alpha);
    return c;
}

bool IsBomber(const Character& unit) {
    return AttackKindOf(unit) == AttackKind::Exploding;
}

constexpr Color kShadow{0.02f, 0.03f, 0.05f, 0.55f};
// Dust reads on grass, sand and snow alike as a dark earthy cloud with a light rim.
constexpr Color kDust{0.36f, 0.27f, 0.17f, 0.85f};
constexpr Color kDustRim{1.0f, 0.96f, 0.86f, 0.9f};
constexpr Color kPuff{0.9f, 0.9f, 0.92f, 0.75f};
constexpr float kPuffSeconds = 1.1f;
constexpr Color kRope{0.42f, 0.27f, 0.12f, 1};
constexpr Color kGold{1.0f, 0.85f, 0.3f, 1};
constexpr Color kHeroNumber{1.0f, 0.45f, 0.4f, 1};
constexpr Color kEnemyNumber{1.0f, 0.97f, 0.75f, 1};
// How far a bound hostage is drawn below its real position.
constexpr float kKneel = 0.32f;
constexpr float kDeathFadeStart = 0.7f;
constexpr float kDeathFadeSeconds = 0.8f;
constexpr float kGhostAlpha = 0.4f;
constexpr float kCelebrationSeconds = 1.6f;

}  // namespace

BattleFeedback::BattleFeedback(platform::World& world) : world_(world) {
    // Subscribed first: the channel's delivery hook is then in place before this one's.
    listener_ = BattleEvents::Of(world_).Subscribe([this](const BattleEvent& event) { OnEvent(event); });
    hook_ = world_.AddHook(platform::FramePhase::EndFrame, [this] { Update(); });
}

// The hook and the listener both hold this object's address, so both must go before it does.
BattleFeedback::~BattleFeedback() {
    world_.RemoveHook(hook_);
    BattleEvents::Of(world_).Unsubscribe(listener_);
}

// The speed at which the game should run now: slow for kSlowMotionSeconds after the last kill,
// then rising evenly to 1 over 0.2 seconds, so that play does not jump back. A negative start time
// means there has been no last kill, and a start later than the clock also gives normal speed.
float BattleFeedback::PlaySpeed() const {
    if (slowMotionFrom_ < 0)
        return 1;
    const float age = static_cast<float>(world_.clock().time - slowMotionFrom_);
    if (age < 0 || age >= kSlowMotionSeconds + 0.2f)
        return 1;
    if (age < kSlowMotionSeconds)
        return kSlowMotionSpeed;
    return kSlowMotionSpeed + (1 - kSlowMotionSpeed) * (age - kSlowMotionSeconds) / 0.2f;
}

void BattleFeedback::OnEvent(const BattleEvent& event) {
    const double now = world_.clock().time;
    // The starting place is the event's own position until a saved one is found, so a drop of a
    // unit with no saved place shows no fall.
    Effect effect{event.kind, now, event.position, event.position, event.unit, event.radius};
    if (Character* unit = event.unit.Get()) {
        // Still holds what the last Update saved, which is where the unit was before this frame's
        // move.
        const auto last = lastPosition_.find(Key(unit->Id()));
        if (last != lastPosition_.end())
            effect.from = last->second;
    }
    switch (event.kind) {
        case BattleEventKind::SwordHit:
        case BattleEventKind::ArrowHit:
            if (Character* unit = event.unit.Get())
                lastHit_[Key(unit->Id())] = now;
            // Hits are not queued as effects: the flash is drawn from the hit time and the number
            // has a list of its own.
            ShowNumber(event);
            return;
        // A death is recorded twice: the time fades the body in DrawUnits, and the queued effect
        // draws the puff, which needs no living unit.
        case BattleEventKind::UnitDeath:
            if (Character* unit = event.unit.Get())
                diedAt_[Key(unit->Id())] = now;
            break;
        case BattleEventKind::LastKill:
            slowMotionFrom_ = now;
            break;
        // The time makes the heroes hop in DrawUnits, while the queued effect draws the rings and
        // sparkles.
        case BattleEventKind::Win:
            celebrationFrom_ = now;
            break;
        case BattleEventKind::Lift:
        case BattleEventKind::Drop:
        case BattleEventKind::Explosion:
        case BattleEventKind::HostageFreed:
            break;
        default:
            return;
    }
    effects_.push_back(effect);
}

// Makes the number template and its pool when either is gone. Without an active scene the pool
// stays empty, so callers must test it afterwards.
void BattleFeedback::EnsurePool() {
    if (template_ && pool_)
        return;
    // The template and its copies live in the open scenes and go with them at a reload.
    shown_.clear();
    pool_.reset();
    platform::Scene* scene = world_.ActiveScene();
    if (scene == nullptr)
        return;
    platform::GameObject& root = scene->CreateObject("DamageNumber");
    auto& canvas = root.AddComponent<platform::Canvas>();
    canvas.renderMode = platform::CanvasMode::WorldSpace;
    canvas.size = {220, 80};
    // At this scale the 220 by 80 canvas measures 2.42 by 0.88 in the world.
    canvas.worldUnitsPerPixel = 0.011f;
    platform::GameObject& text = scene->CreateObject("Text", &root);
    auto& label = text.AddComponent<platform::TextLabel>();
    label.rect.anchorMin = {0, 0};
    label.rect.anchorMax = {1, 1};
    label.rect.size = {0, 0};
    label.fontSize = 52;
    auto& number = root.AddComponent<DamageNumber>();
    number.label = &label;
    // Inactive, so that the template itself is not seen among its copies.
    root.SetActive(false);
    template_ = &number;
    pool_ = std::make_unique<Pooling::ObjectPool<DamageNumber>>(&number, 0, nullptr);
}

void BattleFeedback::ShowNumber(const BattleEvent& event) {
    Character* unit = event.unit.Get();
    // Rounding NaN or infinity to an integer has no defined value, so such amounts are dropped
    // here along with zero and negative ones.
    if (unit == nullptr || !std::isfinite(event.amount) || event.amount <= 0)
        return;
    EnsurePool();
    if (!pool_)
        return;
    DamageNumber* number = pool_->Pop();
    const platform::Transform* head = unit->HitTarget();
    const Vector3 at = (head != nullptr ? head->position() : unit->Position()) + Vector3(0, 1.1f, 0);
    // Numbers on the same unit close together stack upwards instead of printing over each other.
    int stacked = 0;
    // Counts the numbers near this spot that are still in the first 60 percent of their time;
    // older ones have mostly risen out of the way.
    for (const platform::Ref<DamageNumber>& other : shown_) {
        const DamageNumber* shown = other.Get();
        if (shown != nullptr && world_.clock().time - shown->shownAt < kNumberSeconds * 0.6 &&
            platform::math::Distance(shown->origin, at) < 1.5f)
            ++stacked;
    }
    // Each earlier number lifts this one by 0.5. Three give 1.5, and a fourth starts again at the
    // bottom, so a burst of hits does not climb out of view.
    number->origin = at + Vector3(0, 0.5f * static_cast<float>(stacked % 4), 0);
    number->shownAt = world_.clock().time;
    number->color = unit->IsEnemy() ? kEnemyNumber : kHeroNumber;
    number->transform().SetPosition(number->origin);
    if (platform::TextLabel* label = number->label.Get()) {
        label->text = std::to_string(static_cast<int>(std::lround(event.amount)));
        label->color = number->color;
    }
    shown_.push_back(number);
}

void BattleFeedback::Update() {
    EffectLayer& layer = world_.Service<EffectLayer>();
    layer.Clear();
    const double now = world_.clock().time;
    DrawHand(layer);
    DrawUnits(layer, now);
    DrawEffects(layer, now);
    DrawNumbers(now);
    // Filled anew each frame, so destroyed units leave nothing behind. These are the real
    // positions, without the offsets that are only drawn.
    lastPosition_.clear();
    for (const Character* unit : world_.FindObjectsOfType<Character>(true))
        lastPosition_[Key(unit->Id())] = unit->Position();
}

void BattleFeedback::DrawHand(EffectLayer& layer) {
    const GOD* hand = world_.FindFirstObjectOfType<GOD>();
    if (hand == nullptr)
        return;
    const platform::Transform* aim = hand->aim.Get();
    if (aim != nullptr)
        layer.SetLook(aim->gameObject(), ObjectLook{{0, 0, 0}, 0, 0});  // the rings below stand in for it
    const Character* carried = hand->target.Get();
    if (carried == nullptr || aim == nullptr) {
        // Otherwise the next unit lifted would begin with a streak from where the last one was put
        // down.
        trail_.clear();
        return;
    }
    DrawTrail(layer, carried->Position() + Vector3(0, 1, 0));
    // The aim is kept kAimLift above the ground, so that is taken off to find the spot itself. The
    // small heights below keep the shadow under the coloured rings and all of them off the ground.
    const Vector3 ground = aim->position() - Vector3(0, GOD::kAimLift, 0);
    layer.rings.push_back(EffectRing{ground + Vector3(0, 0.02f, 0), 0.75f, 0, 0.85f, kShadow, false});
    const Color ring = hand->CanDropHere() ? kCanDrop : kCannotDrop;
    layer.rings.push_back(EffectRing{ground + Vector3(0, 0.04f, 0), 0.85f, 0.74f, 0.12f, ring, true});
    layer.rings.push_back(EffectRing{ground + Vector3(0, 0.04f, 0), 0.16f, 0, 0.3f, ring, true});
}

void BattleFeedback::DrawTrail(EffectLayer& layer, const Vector3& at) {
    // The last few places of the carried hero, older ones smaller and fainter.
    constexpr std::size_t kKept = 10;
    // A point is added only after a move of more than 0.15, so a hand that holds still does not
    // fill the trail with one spot.
    if (trail_.empty() || platform::math::Distance(trail_.back(), at) > 0.15f)
        trail_.push_back(at);
    // At most one point is added per call, so removing one is enough to keep the limit.
    if (trail_.size() > kKept)
        trail_.erase(trail_.begin());
    const HeroSkin* skin = ShopSettings::Worn();
    const Color color = skin != nullptr ? skin->Trail : Color{1, 1, 1, 0.6f};
    // The newest point is left out, as it lies at the carried unit or close to it. With ten points
    // the oldest has age 0.9 and size 0.145, and the last one drawn has age 0.1 and size 0.505.
    for (std::size_t i = 0; i + 1 < trail_.size(); ++i) {
        const float age = 1 - static_cast<float>(i + 1) / static_cast<float>(trail_.size());
        layer.glows.push_back(
            EffectGlow{trail_[i], 0.45f * (1 - age) + 0.1f, WithAlpha(color, color.a * (1 - age))});
    }
}

void BattleFeedback::DrawUnits(EffectLayer& layer, double now) {
    const GameRoot* root = world_.FindFirstObjectOfType<GameRoot>();
    // The units the game root lists, keyed for quick lookup. Enemies outside it get no pointer,
    // and without a game root none do.
    std::unordered_map<std::uint64_t, bool> inStep;
    if (root != nullptr) {
        for (const auto& ref : root->Characters()) {
            if (const Character* unit = ref.Get())
                inStep[Key(unit->Id())] = true;
        }
    }
    for (const Character* unit : world_.FindObjectsOfType<Character>()) {
        const std::uint64_t key = Key(unit->Id());
        // Collects everything that changes this unit's look, so that a flash, a fade and an offset
        // can apply together. It is handed to the layer only when something did.
        ObjectLook look;
        bool looked = false;
        if (const auto hit = lastHit_.find(key); hit != lastHit_.end()) {
            const float age = static_cast<float>(now - hit->second);
            if (age >= 0 && age < kFlashSeconds) {
                look.flash = 0.85f * (1 - age / kFlashSeconds);
                looked = true;
            }
        }
        if (const auto died = diedAt_.find(key); died != diedAt_.end()) {
            const float age = static_cast<float>(now - died->second);
            // Opaque for the first 0.7 seconds, then down to 0.4 by 1.5 seconds, where it stays.
            // At 1.1 seconds the fade is half done and alpha is 0.7.
            look.alpha = 1 - (1 - kGhostAlpha) * Clamp01((age - kDeathFadeStart) / kDeathFadeSeconds);
            looked = true;
        }
        const Vector3 feet = unit->Position();
        if (unit->IsAlive() && unit->CurrentState() == UnitState::Hostage) {
            // Kneeling and bound, under a sign, with a pointer when out of view.
            look.offset.y -= kKneel;
            looked = true;
            // The ropes are placed in the world and do not follow the look's offset, so they are
            // lowered by the same amount, to heights of 0.63 and 0.23.
            layer.rings.push_back(
                EffectRing{feet + Vector3(0, 0.95f - kKneel, 0), 0.62f, 0.78f, 0.1f, kRope, false});
            layer.rings.push_back(
                EffectRing{feet + Vector3(0, 0.55f - kKneel, 0), 0.6f, 0.78f, 0.1f, kRope, false});
            layer.markers.push_back(
                EffectMarker{feet + Vector3(0, 2.3f, 0), MarkerShape::Badge, kHostageColor, "!"});
            layer.markers.push_back(
                EffectMarker{feet + Vector3(0, 1, 0), MarkerShape::Pointer, kHostageColor, "!"});
        } else if (unit->IsAlive() && unit->IsEnemy() && inStep.contains(key)) {
            layer.markers.push_back(
                EffectMarker{feet + Vector3(0, 1, 0), MarkerShape::Pointer, kEnemyPointerColor, ""});
        }
        if (unit->IsAlive() && IsBomber(*unit)) {
            // The fuse burns brighter and faster the nearer the bomber is to its target.
            float nearness = 0;
            // At 8 or more from the target nearness is 0 and the glow pulses 3 times a second; at
            // 2 it is 0.75, which makes 13.5. Without a target it stays at 0.
            if (const IAttackable* target = unit->CurrentTarget.Get())
                nearness = 1 - Clamp01(platform::math::Distance(target->transform().position(), feet) / 8.0f);
            const float speed = 3 + 14 * nearness;
            const float pulse =
                0.5f + 0.5f * std::sin(static_cast<float>(now) * speed * 2 * platform::math::kPi);
            // Used when the unit has no part named Spark; otherwise that part's position replaces
            // it.
            platform::Vector3 spark = feet + Vector3(0, 1.5f, 0);
            for (const platform::Transform* t :
                 unit->gameObject().GetComponentsInChildren<platform::Transform>()) {
                if (t->gameObject().name == "Spark")
                    spark = t->position();
            }
            layer.glows.push_back(EffectGlow{spark, 0.22f + 0.22f * pulse + 0.15f * nearness,
                                             Color{1, 0.7f + 0.25f * pulse, 0.25f, 0.55f + 0.45f * pulse}});
        }
        if (celebrationFrom_ >= 0 && unit->IsAlive() && !unit->IsEnemy()) {
            const float age = static_cast<float>(now - celebrationFrom_);
            if (age >= 0 && age < kCelebrationSeconds) {
                // The absolute sine keeps the unit from dipping below its place and gives a hop
                // every 0.4 seconds, four in all, each lower than the one before. At 0.2 seconds
                // the height is about 0.39.
                look.offset.y += 0.45f * std::abs(std::sin(age * 2.5f * platform::math::kPi)) *
                                 (1 - age / kCelebrationSeconds);
                looked = true;
            }
        }
        if (looked)
            layer.SetLook(unit->gameObject(), look);
    }
}

void BattleFeedback::DrawEffects(EffectLayer& layer, double now) {
    // Six seconds is longer than the explosion's scorch mark needs, which has faded out after
    // five.
    std::erase_if(effects_, [now](const Effect& e) { return now - e.start > 6.0; });
    // Summed over all explosions still shaking, so that blasts close together add up.
    Vector3 shake{0, 0, 0};
    for (const Effect& e : effects_) {
        const float age = static_cast<float>(now - e.start);
        Character* unit = e.unit.Get();
        switch (e.kind) {
            case BattleEventKind::Lift: {
                if (unit == nullptr || age >= kLiftSeconds)
                    break;
                // Starts from the look DrawUnits may have set this frame, so that a flash or a hop
                // is kept and only the offset grows.
                const ObjectLook* had = layer.LookOf(unit->gameObject());
                ObjectLook look = had != nullptr ? *had : ObjectLook{};
                // The unit is already in the hand, so it is drawn back toward the place it was
                // taken from, by less and less until the offset is gone. Using its current
                // position keeps the start of the rise fixed while the hand moves on.
                look.offset += (e.from - unit->Position()) * (1 - EaseOut(age / kLiftSeconds));
                layer.SetLook(unit->gameObject(), look);
                break;
            }
            case BattleEventKind::Drop: {
                if (unit != nullptr && age < kFallSeconds) {
                    // The last stretch of the fall, speeding up as it goes.
                    const float t = age / kFallSeconds;
                    const ObjectLook* had = layer.LookOf(unit->gameObject());
                    ObjectLook look = had != nullptr ? *had : ObjectLook{};
                    // The unit already stands at its landing place and is drawn above it. Halfway
                    // through the time three quarters of the way is still left, which gives the
                    // fall its growing speed.
                    look.offset += (e.from - e.position) * (1 - t * t);
                    layer.SetLook(unit->gameObject(), look);
                }
                // Negative until the fall has ended, so the dust waits for the landing. It uses
                // only the event's position and appears even if the unit is gone by then.
                const float dust = (age - kFallSeconds) / kDustSeconds;
                if (dust >= 0 && dust < 1) {
                    const float spread = EaseOut(dust);
                    layer.rings.push_back(EffectRing{e.position + Vector3(0, 0.02f, 0), 0.7f + 1.6f * spread,
                                                     0.55f, 0.35f, WithAlpha(kDust, 1 - dust), false});
                    layer.rings.push_back(EffectRing{e.position + Vector3(0, 0.03f, 0),
                                                     0.75f + 1.65f * spread, 0.9f, 0.1f,
                                                     WithAlpha(kDustRim, 1 - dust), false});
                    layer.rings.push_back(EffectRing{e.position + Vector3(0, 0.02f, 0), 1.1f * spread, 0,
                                                     0.9f, WithAlpha(kDust, 0.55f * (1 - dust)), false});
                }
                break;
            }
            case BattleEventKind::UnitDeath: {
                // Long enough for the eye to find it at phone size: a ring on the ground and a
                // puff rising from the body, slowing and fading over a second.
                const float t = age / kPuffSeconds;
                if (t < 1) {
                    // Squared, so the puff thins out early: at half its time a quarter of the
                    // strength is left.
                    const float fade = (1 - t) * (1 - t);
                    layer.rings.push_back(EffectRing{e.position + Vector3(0, 0.03f, 0),
                                                     0.6f + 1.5f * EaseOut(t), 0.6f, 0.3f,
                                                     WithAlpha(kPuff, fade), false});
                    layer.glows.push_back(EffectGlow{e.position + Vector3(0, 0.8f + 1.0f * EaseOut(t), 0),
                                                     0.8f + 0.7f * EaseOut(t),
                                                     WithAlpha(kPuff, 0.8f * fade)});
                    layer.glows.push_back(
                        EffectGlow{e.position + Vector3(0.35f, 0.6f + 0.7f * EaseOut(t), 0.1f),
                                   0.5f + 0.5f * EaseOut(t), WithAlpha(kPuff, 0.6f * fade)});
                }
                break;
            }
            case BattleEventKind::Explosion: {
                // An event that brings no radius is drawn as if it had one of 3.
                const float range = e.radius > 0 ? e.radius : 3.0f;
                // A short flash that grows from 0.55 to 1.05 times the range while it fades.
                if (age < 0.25f)
                    layer.glows.push_back(EffectGlow{e.position + Vector3(0, 0.8f, 0),
                                                     range * (0.55f + 0.5f * age / 0.25f),
                                                     WithAlpha(Color{1, 0.92f, 0.65f, 1}, 1 - age / 0.25f)});
                const float ring = age / kExplosionRingSeconds;
                if (ring < 1) {
                    // Spreads from 0.4 to the full range. It fades by the square of its progress,
                    // so at half time it still has three quarters of its strength.
                    layer.rings.push_back(EffectRing{
                        e.position + Vector3(0, 0.05f, 0), 0.4f + (range - 0.4f) * EaseOut(ring), 0.8f, 0.15f,
                        WithAlpha(Color{1, 0.55f, 0.15f, 1}, 1 - ring * ring), false});
                }
                // Drawn until the effect is removed at six seconds; from the fifth on its alpha is
                // clamped to zero, so it vanishes without a jump.
                layer.rings.push_back(EffectRing{e.position + Vector3(0, 0.01f, 0), range * 0.6f, 0, 0.7f,
                                                 WithAlpha(Color{0.08f, 0.06f, 0.05f, 0.55f}, 1 - age / 5.0f),
                                                 false});
                if (age < kShakeSeconds) {
                    // Falls with the square of the time left: 0.32 at the start, 0.08 halfway. The
                    // different rates and phases of the three sines keep the axes from swinging
                    // together, and the same age always gives the same shake.
                    const float strength = 0.32f * (1 - age / kShakeSeconds) * (1 - age / kShakeSeconds);
                    shake += Vector3(std::sin(age * 71.0f), std::sin(age * 53.0f + 1.3f),
                                     std::sin(age * 61.0f + 2.1f)) *
                             strength;
                }
                break;
            }
            case BattleEventKind::HostageFreed: {
                const float t = age / 0.7f;
                if (t < 1) {
                    layer.rings.push_back(EffectRing{e.position + Vector3(0, 0.05f, 0),
                                                     0.5f + 1.8f * EaseOut(t), 0.78f, 0.2f,
                                                     WithAlpha(kGold, 1 - t), true});
                    layer.glows.push_back(EffectGlow{e.position + Vector3(0, 1.2f, 0), 1.1f * (1 - 0.4f * t),
                                                     WithAlpha(Color{1, 0.9f, 0.5f, 0.8f}, 1 - t)});
                }
                break;
            }
            case BattleEventKind::Win: {
                // A golden ring spreads under every hero still standing.
                const float t = age / 0.9f;
                if (t >= 1)
                    break;
                // Looked up again each frame, so the rings follow moving heroes and leave one who
                // has died.
                for (const Character* hero : world_.FindObjectsOfType<Character>()) {
                    if (!hero->IsAlive() || hero->IsEnemy())
                        continue;
                    layer.rings.push_back(EffectRing{hero->Position() + Vector3(0, 0.04f, 0),
                                                     0.5f + 1.6f * EaseOut(t), 0.75f, 0.2f,
                                                     WithAlpha(kGold, 1 - t), false});
                    for (int i = 0; i < 6; ++i) {
                        // Steps of 1.047 radians set the six sparkles evenly round the hero,
                        // turning at 3 radians a second. Over the effect they widen from 0.6 to
                        // 1.6 and rise from 0.6 to 2.8.
                        const float a = static_cast<float>(i) * 1.047f + age * 3.0f;
                        const Vector3 sparkle =
                            hero->Position() +
                            Vector3(std::cos(a) * (0.6f + t), 0.6f + 2.2f * t, std::sin(a) * (0.6f + t));
                        // Six sparkles share three colours, so those opposite each other match.
                        const Color colors[3] = {kGold, Color{0.4f, 0.8f, 1, 1}, Color{1, 0.5f, 0.7f, 1}};
                        layer.glows.push_back(EffectGlow{sparkle, 0.16f, WithAlpha(colors[i % 3], 1 - t)});
                    }
                }
                break;
            }
            default:
                break;
        }
    }
    // Set every frame, also when it is zero, so the camera comes to rest once the last explosion
    // is over.
    layer.cameraShake = shake;
}

void BattleFeedback::DrawNumbers(double now) {
    // Gathers the numbers that go on; those whose object is gone are dropped, and those past their
    // time go back to the pool for reuse.
    std::vector<platform::Ref<DamageNumber>> still;
    for (const platform::Ref<DamageNumber>& ref : shown_) {
        DamageNumber* number = ref.Get();
        if (number == nullptr)
            continue;
        const float t = static_cast<float>(now - number->shownAt) / kNumberSeconds;
        if (t >= 1) {
            // The pool exists whenever a number is listed: ShowNumber adds one only after taking
            // it from the pool, and EnsurePool empties the list before it drops the pool.
            pool_->Push(ref);
            continue;
        }
        number->transform().SetPosition(number->origin + Vector3(0, 1.1f * EaseOut(t), 0));
        if (platform::TextLabel* label = number->label.Get()) {
            // Full strength for the first 55 percent of the time, then down to zero at the end; at
            // 0.775 half is left.
            label->color = WithAlpha(number->color, 1 - Clamp01((t - 0.55f) / 0.45f));
            // Appears at 1.45 times its size, 75.4, and shrinks to 52 within the first 12 percent
            // of its time. A number from the pool gets its size back here too, as this is set
            // every frame.
            label->fontSize = 52 * (1 + 0.45f * Clamp01(1 - t / 0.12f));
        }
        still.push_back(ref);
    }
    shown_ = std::move(still);
}

}  // namespace effects
