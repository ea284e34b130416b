#pragma once
// The look of the game's feedback that belongs to no scene object: rings and discs on the
// ground, glows, a camera shake, per-object looks (a hit's white flash, a fade, a visual offset
// such as a lift that eases up), world markers and pointers at the screen's edge. Plain values
// in a per-world service: whoever makes the feedback refills it every frame, the desktop
// renderer draws it over the scenes, headless runs keep it and draw nothing (tests read it).
// The game's logic never reads it, so nothing drawn here can change how a battle goes.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace platform {

class GameObject;

// A flat ring or disc lying in the horizontal plane at `centre`: inner 0 is a filled disc.
struct EffectRing {
    Vector3 centre{0, 0, 0};
    float radius = 1;
    float inner = 0;     // the hole's radius as a fraction of `radius` (0 to 1)
    float softness = 0;  // how much of the edge fades out, as a fraction of `radius`
    Color color{1, 1, 1, 1};
    bool onTop = false;  // drawn over everything, units included (markers the player must see)
};

// A round glow facing the camera (an explosion's flash, a fuse's spark).
struct EffectGlow {
    Vector3 centre{0, 0, 0};
    float radius = 1;
    Color color{1, 1, 1, 1};
};

// How an object and everything below it is drawn for the moment.
struct ObjectLook {
    Vector3 offset{0, 0, 0};  // drawn this far from where it is
    float flash = 0;          // mixes white into its colours (0 to 1)
    float alpha = 1;          // multiplies its colours' alpha
};

enum class MarkerShape { Pointer, Badge };

// Something to point out at a world point: a Badge floats there on screen (a hostage's "help"
// sign); a Pointer is drawn only while the point is off the screen, at the edge nearest to it,
// pointing at it.
struct EffectMarker {
    Vector3 position{0, 0, 0};
    MarkerShape shape = MarkerShape::Pointer;
    Color color{1, 1, 1, 1};
    std::string text;
};

class EffectLayer {
public:
    std::vector<EffectRing> rings;
    std::vector<EffectGlow> glows;
    std::vector<EffectMarker> markers;
    // Added to the camera's position this frame.
    Vector3 cameraShake{0, 0, 0};

    void SetLook(const GameObject& object, const ObjectLook& look);
    // The look set on this very object, or none.
    const ObjectLook* LookOf(const GameObject& object) const;
    // The look of the object or of its nearest parent that has one, or none.
    const ObjectLook* LookInParents(const GameObject& object) const;
    bool HasLooks() const { return !looks_.empty(); }

    // Empties everything for the next frame's feedback.
    void Clear();

private:
    static std::uint64_t Key(ObjectId id) {
        return (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
    }
    std::unordered_map<std::uint64_t, ObjectLook> looks_;
};

}  // namespace platform
