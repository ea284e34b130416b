#pragma once
// The interface of a state record: the transitions, actions, data callbacks and controller of one
// state, and the entry and exit work done with them.

#include <vector>

#include "statemachine/Action.h"
#include "statemachine/StateData.h"
#include "statemachine/Transition.h"
#include "statemachine/TransitionState.h"

namespace Tessark::StateMachine {

template <class TState, class TTrigger>
class IStateRepresentation {
public:
    virtual ~IStateRepresentation() = default;

    virtual TState state() const = 0;
    // The parent record, or null. No operation of the library gives a record a parent.
    virtual IStateRepresentation* superState() const = 0;
    // The triggers with transitions of their own, in the order they were first permitted.
    virtual const std::vector<TTrigger>& permittedTriggers() const = 0;
    // Whether trigger is among permittedTriggers(); never allocates.
    virtual bool Permits(const TTrigger& trigger) const = 0;
    // True from the moment the state has been entered until it is left.
    virtual bool IsActive() const = 0;

    virtual void AddTransition(TTrigger trigger, TState state, Guard condition) = 0;
    // The first way out for trigger whose guard passes, or null when every guard refused.
    // Throws KeyNotFoundError when the trigger is not permitted here.
    virtual const TransitionState<TState>* GetTransitionState(const TTrigger& trigger) const = 0;

    virtual void OnEnter(ITransition<TState, TTrigger>& transition) = 0;
    virtual void OnExit(ITransition<TState, TTrigger>& transition) = 0;

    virtual void AddEntryAction(Action action) = 0;
    virtual void AddExitAction(Action action) = 0;
    virtual void SetEntryStateData(StateDataDelegate<ITransition<TState, TTrigger>&> action) = 0;
    virtual void SetExitData(TransitionCallback<TState, TTrigger> action) = 0;

    // True for the record's own state or a state of one of its children.
    virtual bool Includes(const TState& state) const = 0;
};

}  // namespace Tessark::StateMachine
