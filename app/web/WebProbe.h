#pragma once
// What the game in the page shows, as JSON, for the page's tests and tools (the page's
// Module.skyhandProbe()): the frame, the stored level, the game's state, the units with where
// they stand on the canvas, the unit in the hand and where a release would put it down, the last
// frame's game work and drawing calls in milliseconds, the game work so far, and the windows up
// over the game (the pause menu, the error panel's message). docs/web.md lists
// the fields.

#include <string>

namespace platform {
class World;
namespace web {
class WebRunner;
}
}  // namespace platform

namespace app::web {

// The game's work (its steps, without drawing) added up since the page started.
struct WorkTotals {
    double milliseconds = 0;
};

// True once a level's game root runs.
bool LevelRunning(platform::World& world);

std::string Probe(platform::World& world, platform::web::WebRunner& runner, double stepMilliseconds,
                  double drawMilliseconds, const WorkTotals& work);

}  // namespace app::web
