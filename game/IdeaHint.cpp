/*
 * Plays out a level's suggested move with a moving hand during the battle. Update does the work
 * frame by frame: it picks the next open hint into showing_, finds its units by name, turns the
 * start and drop points into screen pixels and places the hand for the time in shownFor_. Finish
 * ends a hint on a press, after enough cycles, when its unit is gone or when the battle stops.
 */
#include "game/IdeaHint.h"

#include "game/GameRoot.h"
#include "levels/LevelBuilder.h"
#include "platform/camera/Camera.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "ui/HandHintMotion.h"
#include "units/Character.h"
#include "units/UnitRoster.h"

namespace {

constexpr float kChestHeight = 1.0f;  // where a finger lifts a unit
constexpr float kBesideUnit = 1.2f;   // a unit carried to another is put down this far from it

}  // namespace

std::string IdeaHint::ShownKey(const std::string& idea) {
    return LevelHint::ShownKey(idea);
}

Character* IdeaHint::UnitNamed(const std::string& name) const {
    for (const platform::Ref<Character>& entry :
         UnitRoster::Of(const_cast<IdeaHint*>(this)->world()).InPlay()) {
        Character* unit = entry.Get();
        if (unit != nullptr && unit->gameObject().name == name)
            return unit;
    }
    return nullptr;
}

// Hints are taken in the level's order; an idea is open until it is skipped, done or has a
// non-zero stored value.
const LevelHint* IdeaHint::NextHint() const {
    const LevelData* level = LevelBuilder::CurrentLevelData();
    if (level == nullptr)
        return nullptr;
    for (const LevelHint& hint : level->hints) {
        if (!skipped_.contains(hint.idea) && !done_.contains(hint.idea) &&
            platform::Prefs::Instance().GetInt(ShownKey(hint.idea), 0) == 0)
            return &hint;
    }
    return nullptr;
}

void IdeaHint::Show(bool visible, bool pressed) {
    if (platform::UiElement* h = hand.Get())
        h->gameObject().SetActive(visible);
    if (platform::UiElement* mark = pressMark.Get())
        mark->gameObject().SetActive(visible && pressed);
    // The text follows showing_ and not the hand, so it stays while the hand is hidden; callers
    // set or clear showing_ first.
    if (platform::TextLabel* text = label.Get())
        text->gameObject().SetActive(showing_ != nullptr);
}

void IdeaHint::Finish() {
    // A hint dismissed before the hand was drawn has marked_ false and can be picked again.
    if (showing_ != nullptr && marked_)
        done_.insert(showing_->idea);
    showing_ = nullptr;
    marked_ = false;
    shownFor_ = 0;
    Show(false, false);
}

void IdeaHint::Update() {
    const GameRoot* root = world().FindFirstObjectOfType<GameRoot>();
    const bool playing =
        root != nullptr && root->stateMachine && root->stateMachine->currentState() == GameStates::Game;
    if (!hintsOn_ || !playing) {
        Finish();
        return;
    }
    if (showing_ == nullptr) {
        const LevelHint* next = NextHint();
        // CurrentStep counts from 0 and hints from 1: index 0 fits a hint with step 1, or with
        // step 0 raised to 1.
        if (next == nullptr || root->CurrentStep() + 1 != std::max(1, next->step)) {
            Show(false, false);
            return;
        }
        showing_ = next;
        shownFor_ = 0;
        if (platform::TextLabel* text = label.Get())
            text->text = next->text;
    }
    // A press anywhere dismisses it; the press itself goes on to the hand as ever.
    if (platform::Input::GetPointerDown() || shownFor_ > hand_hint::kCycle * kShowings) {
        Finish();
        return;
    }
    Character* unit = UnitNamed(showing_->unit);
    Character* toUnit = showing_->toUnit.empty() ? nullptr : UnitNamed(showing_->toUnit);
    if (unit == nullptr || !unit->IsAlive() || (!showing_->toUnit.empty() && toUnit == nullptr)) {
        // The unit it shows is gone: the move cannot be shown in this attempt.
        skipped_.insert(showing_->idea);
        // Finish clears showing_, so the idea has to be stored before it.
        Finish();
        return;
    }
    platform::Vector3 target = showing_->to;
    if (toUnit != nullptr) {
        platform::Vector3 away = unit->Position() - toUnit->Position();
        away.y = 0;
        const float length = platform::math::Length(away);
        // The drop point lies on the line towards the carried unit: with toUnit at x = 0 and unit
        // at x = 3 it is x = 1.2. Within 0.01 there is no usable direction, so +z serves.
        target =
            toUnit->Position() + (length > 0.01f ? away / length : platform::Vector3(0, 0, 1)) * kBesideUnit;
    }
    const auto unitPixel =
        platform::Camera::MainWorldToScreen(unit->Position() + platform::Vector3(0, kChestHeight, 0));
    const auto dropPixel =
        platform::Camera::MainWorldToScreen(target + platform::Vector3(0, kChestHeight, 0));
    // shownFor_ does not advance here, so the showing resumes where it stopped once both points
    // can be mapped.
    if (!unitPixel || !dropPixel) {
        Show(false, false);
        return;
    }
    const float scale = world().Service<platform::UiScreen>().Scale();
    const hand_hint::Pose pose =
        hand_hint::PoseAt(shownFor_, *unitPixel, *dropPixel, *unitPixel + restOffset * scale);
    shownFor_ += platform::Time::deltaTime();
    // Entered once per showing; the stored value does not cut the showing short, as NextHint is
    // asked only while showing_ is null.
    if (pose.visible && !marked_) {
        // Kept once drawn: a hint seen is not shown again, whatever comes of the level.
        platform::Prefs::Instance().SetInt(ShownKey(showing_->idea), 1);
        marked_ = true;
    }
    Show(pose.visible, pose.pressed);
    if (platform::UiElement* h = hand.Get())
        hand_hint::PlaceAt(*h, pose.fingertip, scale);
    if (platform::UiElement* mark = pressMark.Get())
        hand_hint::PlaceAt(*mark, pose.fingertip, scale);
}
