#pragma once
// What a unit shows of itself: body colour, animation triggers, colliders and outline, and the
// death colour settings. Kept apart from the unit's rules so Character reads as its behaviour.

#include <string_view>

#include "platform/math/Math.h"

class Character;

namespace unit_presentation {

// "_BaseColor" of the body renderer's own material instance (white when the unit has none).
platform::Color BodyColor(Character& unit);
void SetBodyColor(Character& unit, const platform::Color& color);
// Puts the body's normal material (DefaultMaterial) back, or another by project path, as a
// copy of its own (the death fade's, made here rather than at the death).
void SetBodyMaterial(Character& unit, std::string_view materialPath);
// Gives the body its own copy of its material, which the death fade colours, when the unit
// wakes: a death in a fight then allocates nothing.
void PrepareDeathFade(Character& unit);

void SetAnimationTrigger(Character& unit, std::string_view name);
void SetAnimationFloat(Character& unit, std::string_view name, float value);

// Hides every object in the unit's hierarchy that carries a collider.
void HideColliders(Character& unit);
void DisableOutline(Character& unit);

// The death fade's end colour and length, from the game settings.
platform::Color DeathColor();
float DeathColorTime();

}  // namespace unit_presentation
