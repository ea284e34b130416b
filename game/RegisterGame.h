#pragma once
// The game-flow component types scene files may name. The application calls this at start-up
// (and the data validator with it). The hand lives in units/ but belongs to the "Main" scene's
// play, so it is registered here too; registering a type twice is harmless.

#include "game/GameRoot.h"
#include "game/IdeaHint.h"
#include "game/StepView.h"
#include "platform/scenes/ComponentRegistry.h"
#include "units/GOD.h"

inline void RegisterGameComponents(platform::ComponentRegistry& registry) {
    registry.Register<GameRoot>();
    registry.Register<IdeaHint>();
    registry.Register<GOD>();
    registry.Register<StepView>();
}
