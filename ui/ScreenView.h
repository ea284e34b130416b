#pragma once
// What the screen shows of a battle, read from the state the window draws and nothing else: the
// units as drawn (where on screen, their side and kind by the look of their body, the fill of
// their health bar), the scenery blocks that stand above the ground, the markers over hostages,
// and the interface's texts and step bar. No unit state, target, exact health or navigation
// mesh: a player knows only this. The lab's human players see the battle through it; the
// window's scene renderer draws each body with the same DrawnLook it is read with here.
//
// A unit's kind is told by its body's material, as a player tells a swordsman from an archer by
// its look; a body with a look not listed in LookTable() reads as Unknown.

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"

class Character;
namespace platform {
class World;
}

namespace screen_view {

enum class Side { Hero, Enemy, Hostage };
enum class Kind { Swordsman, Archer, Bomber, Unknown };

struct ShownUnit {
    // The unit drawn, so a player can follow it from one look to the next and press on it; never
    // read for anything the screen does not show.
    Character* unit = nullptr;
    Side side = Side::Hero;
    Kind kind = Kind::Unknown;
    platform::Vector3 feet{0};   // where it is drawn standing (a lifted body's drawn offset left out)
    platform::Vector2 pixel{0};  // the middle of its body on screen
    bool onScreen = false;       // the body's middle is inside the screen
    // The drawn fill of its health bar (0..1); none when no bar shows (fallen, or never had one).
    std::optional<float> bar;
    bool carried = false;  // hangs in the hand (drawn under the finger)

    bool Standing() const { return bar.has_value() || side == Side::Hostage; }
};

// A block of scenery as drawn: a rock, a wall, a plateau or a shelf.
struct ShownBlock {
    platform::Vector3 center{0};
    platform::Vector3 halfSize{0};
    platform::Quaternion rotation{1, 0, 0, 0};

    float Top() const { return center.y + halfSize.y; }
    // Whether the ground point `p` (x, z) lies under the block, `margin` round it included.
    bool Covers(const platform::Vector3& p, float margin) const;
};

struct View {
    platform::Vector2 screen{0};  // the screen's size in pixels
    std::vector<ShownUnit> units;
    std::vector<ShownBlock> blocks;
    std::vector<platform::Vector3> badges;  // the signs floating over waiting hostages
    std::vector<std::string> texts;         // every shown interface text, in scene order
    std::optional<float> stepBar;           // the fill of the step bar, when it shows

    const ShownUnit* Find(const Character* unit) const;
    // Whether a shown text holds `words`.
    bool Says(std::string_view words) const;
};

// The view of the current frame, as the main camera shows it.
View Read(platform::World& world);

// The pixel a ground point shows at, or none (no camera, or behind it).
std::optional<platform::Vector2> PixelOf(const platform::Vector3& world);
// The ground a pixel shows: where its ray meets the drawn ground or scenery; none for the sky.
std::optional<platform::Vector3> GroundAt(const platform::Vector2& pixel);

struct Look {
    std::string_view material;  // the body's material path
    Side side;
    Kind kind;
};
// The looks a player tells units by.
const std::vector<Look>& LookTable();

}  // namespace screen_view
