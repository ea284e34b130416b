#pragma once
// The base of the players that use the hand the way a person does: while the start overlay is
// up it holds a finger on empty ground until the overlay closes; then, whenever the hand is free,
// it asks the model for its next move and plays it as press, carry and release.

#include <optional>

#include "lab/players/PlayerModel.h"
#include "platform/math/Math.h"

class Character;
class GameRoot;

namespace lab {

// One lift: press on `unit`, carry it for `carrySeconds` and release it where it should land.
struct HandMove {
    Character* unit = nullptr;  // none: the hand already holds a unit (released over no ground)
    platform::Vector3 landing{0};
    double carrySeconds = 0.5;
};

class HandPlayer : public PlayerModel {
public:
    platform::PointerState ReadFrame(platform::World& world, const platform::FrameClock& levelClock,
                                     const platform::PointerState& previous) final;

protected:
    // The next move, or none to do nothing this frame. Asked only during the battle with the
    // hand free and no move under way.
    virtual std::optional<HandMove> Decide(platform::World& world, GameRoot& root, double now) = 0;

    // The pointer position that puts the carry point (and so the landing) on `world`.
    static std::optional<platform::Vector2> PointerFor(platform::World& world,
                                                       const platform::Vector3& landing);

private:
    struct Move {
        HandMove move;
        double startedAt = 0;
        platform::Vector2 from{0};
        int frame = 0;
    };
    platform::PointerState Play(platform::World& world, double now, const platform::PointerState& previous);
    platform::PointerState HoldOnGround(const platform::PointerState& previous, bool hold);

    std::optional<Move> move_;
};

// Small facts about units that several models want.
bool IsLivingHero(const Character& unit);
bool IsLivingEnemy(const Character& unit);
bool IsArcher(const Character& unit);
bool IsBomber(const Character& unit);
// Where a hand picks the unit: the middle of its body.
platform::Vector3 BodyPoint(const Character& unit);

}  // namespace lab
