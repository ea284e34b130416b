/*
 * Registers one drawer with the debug overlay. Each time it is called, it looks up the characters
 * in the world and draws their labels, range rings and target lines from their current state. No
 * list of units is kept between calls, so units that come and go need no extra handling here.
 */
#include "app/DesktopDebugDrawer.h"

#include <cstdio>

#include "platform/backends/desktop/DebugOverlay.h"
#include "platform/core/World.h"
#include "units/Character.h"

namespace app {

void AddUnitDebugDrawer(platform::desktop::DebugOverlay& overlay, platform::World& world) {
    // The world is captured by reference, so it must outlive the last call of the drawer.
    overlay.AddDrawer([&world](platform::desktop::DebugDraw& draw) {
        const platform::Color hero{0.4f, 0.7f, 1, 1}, enemy{1, 0.45f, 0.4f, 1};
        for (Character* unit : world.FindObjectsOfType<Character>()) {
            const platform::Vector3 p = unit->Position();
            const platform::Color side = unit->IsEnemy() ? enemy : hero;
            char text[96];
            // The text is cut to 95 characters and its terminator. Health is rounded to whole
            // numbers, so a unit with 0.4 left shows 0 while still alive.
            std::snprintf(text, sizeof text, "%s %.0f/%.0f",
                          std::string(ToString(unit->CurrentState())).c_str(),
                          static_cast<double>(unit->Health()), static_cast<double>(unit->MaxHealth()));
            draw.Text(p + platform::Vector3(0, 2.4f, 0), text, side);
            // A dead unit keeps its label but gets no rings and no target line.
            if (unit->CurrentState() == UnitState::Death)
                continue;
            draw.Circle(p, unit->DetectRange(), {side.r, side.g, side.b, 0.25f});
            draw.Circle(p, unit->attackRange, {side.r, side.g, side.b, 0.8f});
            // Without a current target no line is drawn. Both ends are raised by 1 so the line
            // runs above the rings on the ground.
            if (const IAttackable* target = unit->CurrentTarget.Get()) {
                draw.Line(p + platform::Vector3(0, 1, 0),
                          target->transform().position() + platform::Vector3(0, 1, 0), {1, 0.9f, 0.3f, 1});
            }
        }
    });
}

}  // namespace app
