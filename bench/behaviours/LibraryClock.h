#pragma once
// Time spent inside the navigation and physics libraries, as measured by the linker wrappers of
// LibraryClock.cpp: every call from game or component code into the navigation world (path
// queries, destinations, the crowd step, warps, enabling) and every physics ray cast (with the
// lazy collider sync it does first) is timed. Nested calls count once.

#include <cstdint>

namespace library_clock {

struct Reading {
    std::uint64_t nanoseconds = 0;
    std::uint64_t calls = 0;
    // Path queries (CalculatePath) among those calls.
    std::uint64_t pathQueries = 0;
    // Of that time, the part inside DetourCrowd's own step (dtCrowd::update).
    std::uint64_t crowdNanoseconds = 0;
};

Reading Now();
// What one timed call costs the measurement itself (two clock reads), in nanoseconds.
double OverheadPerCall();

}  // namespace library_clock
