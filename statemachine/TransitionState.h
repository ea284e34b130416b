#pragma once
// One way out of a state for a trigger: the destination and an optional guard.

#include <cstddef>
#include <functional>
#include <utility>

namespace Tessark::StateMachine {

// A guard: the transition is taken only when it returns true. None passes always.
using Guard = std::function<bool()>;

template <class TState>
class TransitionState {
public:
    TransitionState(TState state, Guard condition)
        : State(std::move(state)), Condition(std::move(condition)) {}

    // True when there is no guard or the guard holds; only then is this way out taken.
    bool Passes() const { return !Condition || Condition(); }

    TState State;
    Guard Condition;

    // Where the owning machine keeps the destination's record, filled in by the machine the first
    // time this way out is taken (the destination need not be configured before then); records
    // are never removed, so it stays right. kUnresolved until then.
    static constexpr std::size_t kUnresolved = static_cast<std::size_t>(-1);
    mutable std::size_t destinationSlot = kUnresolved;
};

}  // namespace Tessark::StateMachine
