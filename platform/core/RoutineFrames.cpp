#include "platform/core/RoutineFrames.h"

#include <array>
#include <new>

namespace platform::routine_frames {
namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB

struct FreeFrame {
    FreeFrame* next;
};

// Frames given back, by size class. Kept for the thread's life: the memory is reused by the next
// routines, and a thread that runs a world runs one for long.
thread_local std::array<FreeFrame*, kClasses> tFree{};

std::size_t ClassOf(std::size_t size) {
    return (size + kStep - 1) / kStep - 1;
}

}  // namespace

void* Allocate(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size == 0 ? 1 : size);
    if (sizeClass >= kClasses)
        return ::operator new(size);
    if (FreeFrame* frame = tFree[sizeClass]) {
        tFree[sizeClass] = frame->next;
        return frame;
    }
    return ::operator new((sizeClass + 1) * kStep);
}

void Free(void* frame, std::size_t size) noexcept {
    if (frame == nullptr)
        return;
    const std::size_t sizeClass = ClassOf(size == 0 ? 1 : size);
    if (sizeClass >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = tFree[sizeClass];
    tFree[sizeClass] = free;
}

}  // namespace platform::routine_frames
