#pragma once
// The fluent configuration of one state. Every operation but stateRepresentation() returns the
// configuration itself, so a state is configured in one chain:
//
//     machine.Configure(State::Game, &battleWatcher)
//         .Permit(Trigger::PlayerDies, State::Lose)
//         .PermitIf(Trigger::Loaded, State::Tutorial, [] { return level == 1; })
//         .OnEnter(Action::Bind(this, &GameRoot::OnGameEntered));

#include "statemachine/IStateRepresentation.h"

namespace Tessark::StateMachine {

template <class TState, class TTrigger>
class IStateConfiguration {
public:
    virtual ~IStateConfiguration() = default;

    virtual IStateRepresentation<TState, TTrigger>& stateRepresentation() const = 0;
    virtual IStateConfiguration& Permit(TTrigger trigger, TState state) = 0;
    // Transitions of one trigger are tried in the order permitted; the first whose guard passes
    // wins. A none guard passes always.
    virtual IStateConfiguration& PermitIf(TTrigger trigger, TState state, Guard guard) = 0;
    virtual IStateConfiguration& SetAsAnyState() = 0;
    virtual IStateConfiguration& OnEnter(Action action) = 0;
    virtual IStateConfiguration& OnGetStateData(StateDataDelegate<ITransition<TState, TTrigger>&> action) = 0;
    virtual IStateConfiguration& OnExit(Action action) = 0;
    virtual IStateConfiguration& OnExitData(TransitionCallback<TState, TTrigger> action) = 0;
};

}  // namespace Tessark::StateMachine
