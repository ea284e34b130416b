#pragma once
// How a mesh renderer is drawn this frame: the colour it shows (its material's "_BaseColor", with
// the feedback look of its object or a parent mixed in: a hit's flash, a fade) and where (a look's
// offset moves it). The window's scene renderer draws with it and the screen view of the battle
// reads it, so what a player is told the screen shows is what the window draws.

#include "platform/math/Math.h"

namespace platform {

class World;
class MeshRenderer;

struct DrawnLook {
    // A renderer without a material or colour.
    static constexpr Color kMissingColor{0.8f, 0.8f, 0.8f, 1};

    Color color = kMissingColor;
    bool lit = true;
    Vector3 offset{0, 0, 0};  // drawn this far from where its transform is

    // Whether anything of it shows: a renderer faded to nothing is not drawn at all.
    bool Shown() const { return color.a > 0.001f; }
};

DrawnLook LookOf(World& world, MeshRenderer& renderer);

}  // namespace platform
