#include "platform/input/Input.h"

#include <cmath>

namespace platform {

PointerInput::PointerInput(World& world) : world_(world) {
    hook_ = world_.AddHook(FramePhase::BeginFrame, [this] { ReadFrame(); });
}

PointerInput::~PointerInput() {
    world_.RemoveHook(hook_);
}

void PointerInput::SetProvider(std::unique_ptr<IPointerProvider> provider) {
    provider_ = std::move(provider);
}

void PointerInput::ReadFrame() {
    const PointerState previous = state_;
    PointerState next =
        provider_ != nullptr ? provider_->ReadFrame(world_.clock(), previous) : previous.Steady();
    if (provider_ == nullptr) {
        // Nothing drives the pointer: it comes up where it was.
        next.released = previous.held;
        next.held = false;
    }
    // A provider that reports no usable position keeps the last one rather than sending NaN rays.
    if (!std::isfinite(next.position.x) || !std::isfinite(next.position.y))
        next.position = previous.position;
    state_ = next;
}

const PointerState& Input::pointer() {
    static const PointerState up;
    World* world = World::CurrentOrNull();
    return world != nullptr ? world->Service<PointerInput>().state() : up;
}

}  // namespace platform
