#pragma once
// The per-frame pointer snapshot game code reads, and the per-world service that fills it.
//
// The snapshot is taken once per frame in the world's BeginFrame phase, before any component
// runs, so every reader in a frame sees the same pointer. Without a provider the pointer stays up.

#include <memory>

#include "platform/core/World.h"
#include "platform/input/Pointer.h"
#include "platform/input/PointerProvider.h"

namespace platform {

class PointerInput {
public:
    explicit PointerInput(World& world);
    ~PointerInput();
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // Replaces the provider (nullptr: the pointer stays up from the next frame on).
    void SetProvider(std::unique_ptr<IPointerProvider> provider);
    IPointerProvider* provider() const { return provider_.get(); }

    const PointerState& state() const { return state_; }

    // Reads the provider for the frame now starting (the BeginFrame hook calls this).
    void ReadFrame();

private:
    World& world_;
    World::HookId hook_ = 0;
    std::unique_ptr<IPointerProvider> provider_;
    PointerState state_;
};

// Static view of the current world's pointer.
class Input {
public:
    static const PointerState& pointer();
    // The primary button is down in this frame.
    static bool GetPointerHeld() { return pointer().held; }
    // It went down in this frame.
    static bool GetPointerDown() { return pointer().pressed; }
    // It went up in this frame.
    static bool GetPointerUp() { return pointer().released; }
    // Pixels, origin bottom-left, y up.
    static Vector2 pointerPosition() { return pointer().position; }
};

}  // namespace platform
