#pragma once
// What the F1 overlay shows of the units: state and health as text, a line to the current
// target, the detect range and the attack range as rings on the ground.

namespace platform {
class World;
namespace desktop {
class DebugOverlay;
}
}  // namespace platform

namespace app {

void AddUnitDebugDrawer(platform::desktop::DebugOverlay& overlay, platform::World& world);

}  // namespace app
