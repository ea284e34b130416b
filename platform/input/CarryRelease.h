#pragma once
// Where letting go of the game's pointer puts down what the game's hand carries: the pointer's
// own place while a release there would land the unit, else the screen point over where the unit
// was lifted from (a release there puts it back). None while the hand is empty. The hand keeps it
// current every frame; a backend that takes the pointer from the game while something is carried
// (a window over a game that stands still meanwhile) lets go for the game there, so the unit goes
// down where the hand showed it would, or back where it came from, and never stays in the hand.
// The release is an ordinary pointer frame, so a recording replays it as played.
//
// A per-world service.

#include <optional>

#include "platform/math/Math.h"

namespace platform {

struct CarryRelease {
    std::optional<Vector2> at;
};

}  // namespace platform
