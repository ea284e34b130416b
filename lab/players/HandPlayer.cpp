/*
 * Turns the moves a player chooses into pointer input, one state per frame: press on a unit, carry
 * it, release over the landing. ReadFrame asks Decide for a move only when the game is on, the
 * pointer is up and the hand is empty; it then stores the move in move_, and Play continues it on
 * later frames until it is released or given up. Both build on the previous pointer state, so the
 * caller must pass in the state of the frame before.
 */
#include "lab/players/HandPlayer.h"

#include <algorithm>

#include "game/GameRoot.h"
#include "lab/UnitFacts.h"
#include "platform/camera/Camera.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "units/Character.h"
#include "units/GOD.h"
#include "units/UnitControllers.h"

namespace lab {
namespace {

GOD* Hand(platform::World& world) {
    return world.FindFirstObjectOfType<GOD>();
}

// `pressed` is set only on the first held frame, when the previous one was up.
platform::PointerState Held(const platform::PointerState& previous, platform::Vector2 at) {
    platform::PointerState state;
    state.position = at;
    state.held = true;
    state.pressed = !previous.held;
    return state;
}

// `released` is set only on the first frame after a hold, and the position stays where the pointer
// last was.
platform::PointerState Up(const platform::PointerState& previous) {
    platform::PointerState state;
    state.position = previous.position;
    state.released = previous.held;
    return state;
}

}  // namespace

// A unit in the hand counts as living here, since IsLiving accepts the Flying state; callers that
// want only units on the ground must leave it out themselves.
bool IsLivingHero(const Character& unit) {
    return !unit.IsEnemy() && IsLiving(unit) && unit.CurrentState() != UnitState::Hostage &&
           unit.CurrentState() != UnitState::Default;
}

bool IsLivingEnemy(const Character& unit) {
    return unit.IsEnemy() && IsLiving(unit);
}

bool IsArcher(const Character& unit) {
    return AttackKindOf(unit) == AttackKind::Ranged;
}

bool IsBomber(const Character& unit) {
    return AttackKindOf(unit) == AttackKind::Exploding;
}

// One unit above the position, so a press aims at the body and not at the feet.
platform::Vector3 BodyPoint(const Character& unit) {
    return unit.Position() + platform::Vector3(0, 1, 0);
}

std::optional<platform::Vector2> HandPlayer::PointerFor(platform::World& world,
                                                        const platform::Vector3& landing) {
    const std::optional<platform::Vector2> screen = platform::Camera::MainWorldToScreen(landing);
    const GOD* hand = Hand(world);
    if (!screen || hand == nullptr)
        return std::nullopt;
    // The carried unit is held above the pointer by a share of the screen height, so the pointer
    // goes that much below the landing: a share of 0.1 on a screen 1000 pixels high lowers it by
    // 100.
    const float lift =
        hand->distanceFromPointerToTargetInPercent * static_cast<float>(platform::Screen::height());
    return platform::Vector2(screen->x, screen->y - lift);
}

platform::PointerState HandPlayer::HoldOnGround(const platform::PointerState& previous, bool hold) {
    // Bottom middle of the screen: ground in front of the heroes, where no unit stands.
    const platform::Vector2 ground{platform::Screen::width() * 0.5f, platform::Screen::height() * 0.06f};
    return hold ? Held(previous, ground) : Up(previous);
}

platform::PointerState HandPlayer::ReadFrame(platform::World& world, const platform::FrameClock& levelClock,
                                             const platform::PointerState& previous) {
    GameRoot* root = world.FindFirstObjectOfType<GameRoot>();
    if (root == nullptr || !root->stateMachine)
        return Up(previous);
    const GameStates state = root->stateMachine->currentState();
    if (state == GameStates::Tutorial)
        return HoldOnGround(previous, levelClock.time >= 0.5);
    // A started carry goes on even if the state has left Game, so that it still ends in a release.
    if (move_)
        return Play(world, levelClock.time, previous);
    if (state != GameStates::Game) {
        // Marching or over: a unit still in the hand (released over no ground) is put down below.
        return Up(previous);
    }
    const GOD* hand = Hand(world);
    if (hand == nullptr)
        return Up(previous);
    // Held reports a press only after a frame with the pointer up, so Decide has to wait for the
    // next frame.
    if (previous.held)
        return Up(previous);  // let go first: a move starts with a fresh press
    std::optional<HandMove> next;
    if (hand->target) {
        // Released over no ground: the unit hangs in the hand; carry it on to somewhere near.
        next = HandMove{nullptr, hand->target->Position(), 0.2};
    } else {
        next = Decide(world, *root, levelClock.time);
    }
    if (!next)
        return Up(previous);
    // With no unit named, the one already in the hand is carried on and the press starts where the
    // pointer is.
    const std::optional<platform::Vector2> from =
        next->unit != nullptr ? platform::Camera::MainWorldToScreen(BodyPoint(*next->unit))
                              : previous.position;
    if (!from)
        return Up(previous);
    // The frame count starts at 0 and Play raises it at once, so this same frame sends the press.
    move_ = Move{*next, levelClock.time, *from, 0};
    return Play(world, levelClock.time, previous);
}

platform::PointerState HandPlayer::Play(platform::World& world, double now,
                                        const platform::PointerState& previous) {
    Move& m = *move_;
    ++m.frame;
    const GOD* hand = Hand(world);
    // The first frame only presses; whether the hand took a unit is tested from the second frame
    // on.
    if (m.frame == 1)
        return Held(previous, m.from);
    if (hand == nullptr || !hand->target) {
        move_.reset();  // nothing was picked (the unit moved away, died or was behind another)
        return Up(previous);
    }
    // Worked out anew on each frame, so the pointer stays on the landing if the camera moves.
    const std::optional<platform::Vector2> to = PointerFor(world, m.move.landing);
    if (!to) {
        move_.reset();
        return Up(previous);
    }
    // The share of the carry done so far: 0.1 s into a carry of 0.4 s gives 0.25, a quarter of the
    // way. A carry of no length counts as finished, which avoids dividing by zero.
    const double t =
        m.move.carrySeconds > 0 ? std::clamp((now - m.startedAt) / m.move.carrySeconds, 0.0, 1.0) : 1.0;
    const platform::Vector2 at = m.from + (*to - m.from) * static_cast<float>(t);
    if (t < 1.0)
        return Held(previous, at);
    // `m` refers into move_ and must not be used after this reset. Up alone would release at the
    // last held position, short of the landing, so the position is set to the end point.
    move_.reset();
    platform::PointerState state = Up(previous);
    state.position = at;
    return state;
}

}  // namespace lab
