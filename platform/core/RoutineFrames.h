#pragma once
// Where the frames of frame routines live. A routine is started at nearly every change of a
// unit's state (a search, a chase, an attack, a shot), so its frame comes from free lists kept
// per size (in steps of 64 bytes, up to 4 KiB) instead of the heap: once a fight has seen as many
// routines alive at once as it will, starting one allocates nothing. Larger frames use the heap.
// The lists belong to the thread, as worlds do.

#include <cstddef>

namespace platform::routine_frames {

void* Allocate(std::size_t size);
// `size` is the size given to Allocate.
void Free(void* frame, std::size_t size) noexcept;

}  // namespace platform::routine_frames
