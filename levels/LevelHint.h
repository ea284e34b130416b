#pragma once
// A hint a level shows the first time it is reached: the move one new idea of the game asks
// for, played by a drawn hand on that level's own units ("carry this hero to the hostage"). The
// catalogue lists them per level (LevelData::hints); ui/IdeaHint draws them, the progress store
// remembers which were shown, and the lab's human players learn an idea from its hint.

#include <string>

#include "platform/core/Archive.h"
#include "platform/math/Math.h"

struct LevelHint {
    // The idea's name, also its key in the progress store: "archer", "bomber", "steps", "plateau",
    // "hostage", "frost", "bait".
    std::string idea;
    // The line shown over the field while the hand plays the move.
    std::string text;
    // The name of the level scene's unit that the hand lifts.
    std::string unit;
    // Where it is carried: next to the unit of this name, or, when empty, to the point `to`.
    std::string toUnit;
    platform::Vector3 to{0, 0, 0};
    // The step (from 1) whose start shows it: the step where the idea first appears.
    int step = 1;

    // The progress store's key that says the hint of `idea` was shown.
    static std::string ShownKey(const std::string& idea) { return "HINT_SHOWN_" + idea; }

    void Fields(platform::Archive& ar) {
        ar("idea", idea);
        ar("text", text);
        ar("unit", unit);
        ar("toUnit", toUnit);
        ar("to", to);
        ar("step", step);
    }
};
