#pragma once
// One way out of a state for a trigger: the destination and an optional guard.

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
};

}  // namespace Tessark::StateMachine
