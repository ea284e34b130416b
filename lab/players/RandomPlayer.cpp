/*
 * Turns a seeded random source into hand moves: waits out a drawn delay, picks a hero, then casts
 * a ray through a drawn pixel to find the drop point. A missing hero, camera or ground hit gives
 * no move for that turn.
 */
#include "lab/players/RandomPlayer.h"

#include <vector>

#include "game/GameRoot.h"
#include "platform/camera/Camera.h"
#include "platform/input/Screen.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/PhysicsWorld.h"
#include "units/Character.h"

namespace lab {

std::optional<HandMove> RandomPlayer::Decide(platform::World&, GameRoot& root, double now) {
    // A negative time marks the first call, so the opening delay counts from the first now seen.
    if (nextMoveAt_ < 0)
        nextMoveAt_ = now + random_.Between(0.2, 3.0);
    if (now < nextMoveAt_)
        return std::nullopt;
    // Rescheduled before the checks below, so a failed try waits 0.3 to 4.0 again instead of
    // retrying next call.
    nextMoveAt_ = now + random_.Between(0.3, 4.0);

    std::vector<Character*> heroes;
    for (const auto& ref : root.Characters()) {
        Character* unit = ref.Get();
        if (unit != nullptr && IsLivingHero(*unit) && unit->CurrentState() != UnitState::Flying)
            heroes.push_back(unit);
    }
    // An empty list has no index to draw.
    if (heroes.empty())
        return std::nullopt;
    Character* hero = heroes[random_.Below(heroes.size())];

    // A random point of the visible field: where the screen shows ground.
    const platform::Camera* camera = platform::Camera::main();
    if (camera == nullptr)
        return std::nullopt;
    // Braces evaluate left to right, so x is drawn before y and a seed repeats the same points. A
    // width of 1000 gives x from 50 to 950.
    const platform::Vector2 pixel{static_cast<float>(random_.Between(0.05, 0.95) * platform::Screen::width()),
                                  static_cast<float>(random_.Between(0.1, 0.9) * platform::Screen::height())};
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(camera->ScreenPointToRay(pixel), platform::physics::kInfiniteDistance,
                                    platform::physics::LayerMask::GetMask({"Ground"}), hit))
        return std::nullopt;
    return HandMove{hero, hit.point, random_.Between(0.1, 1.5)};
}

}  // namespace lab
