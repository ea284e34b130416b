/*
 * Each frame finds a hero, turns its chest and the drop point into pixels, asks hand_hint for the
 * pose at the time shown so far, and places the hand and press mark there. Only that time is kept
 * between frames, so the hint follows a hero or camera that moves.
 */
#include "ui/StartHandHint.h"

#include "platform/camera/Camera.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "ui/HandHintMotion.h"
#include "units/Character.h"
#include "units/UnitRoster.h"

namespace {

// The chest of a standing unit, where a player's finger goes to lift it.
constexpr float kChestHeight = 1.0f;

}  // namespace

// Asked anew each frame, so the hint passes to the next hero in the roster when this one falls.
Character* StartHandHint::ShownHero() {
    for (const platform::Ref<Character>& entry : UnitRoster::Of(world()).InPlay()) {
        Character* unit = entry.Get();
        if (unit != nullptr && !unit->IsEnemy() && !unit->IsHostage && unit->IsAlive())
            return unit;
    }
    return nullptr;
}

void StartHandHint::Show(bool visible, bool pressed) {
    if (platform::UiElement* h = hand.Get())
        h->gameObject().SetActive(visible);
    if (platform::UiElement* mark = pressMark.Get())
        mark->gameObject().SetActive(visible && pressed);
}

void StartHandHint::Update() {
    Character* hero = ShownHero();
    const auto heroPixel =
        hero != nullptr
            ? platform::Camera::MainWorldToScreen(hero->Position() + platform::Vector3(0, kChestHeight, 0))
            : std::nullopt;
    const auto dropPixel =
        hero != nullptr ? platform::Camera::MainWorldToScreen(hero->Position() + dragOffset) : std::nullopt;
    // Either point without a pixel hides both pictures; the clock stands still meanwhile, so the
    // motion later resumes where it stopped.
    if (!heroPixel || !dropPixel) {
        Show(false, false);
        return;
    }
    // Brings the rest offset to real pixels: at scale 2, (160, -260) becomes (320, -520).
    const float scale = world().Service<platform::UiScreen>().Scale();
    const hand_hint::Pose pose =
        hand_hint::PoseAt(shownFor_, *heroPixel, *dropPixel, *heroPixel + restOffset * scale);
    shownFor_ += platform::Time::deltaTime();
    Show(pose.visible, pose.pressed);
    if (platform::UiElement* h = hand.Get())
        hand_hint::PlaceAt(*h, pose.fingertip, scale);
    if (platform::UiElement* mark = pressMark.Get())
        hand_hint::PlaceAt(*mark, pose.fingertip, scale);
}
