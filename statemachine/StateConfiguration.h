/*
 * Turns a chain of fluent calls into entries in one state's record. Each call in the chain
 * forwards its arguments to the record, or the record itself to the machine for the any-state, and
 * returns the same object. Empty actions and data callbacks are refused before the record is
 * touched, while an empty guard is let through.
 */
#pragma once
// The configuration the machine hands out for each configured state; it owns the state's record.

#include <memory>
#include <utility>

#include "statemachine/Errors.h"
#include "statemachine/IStateConfiguration.h"
#include "statemachine/StateRepresentation.h"

namespace Tessark::StateMachine {

// Declared only, because StateMachine.h includes this header; the full class is needed once
// SetAsAnyState is instantiated.
template <class TState, class TTrigger>
class StateMachine;

template <class TState, class TTrigger>
class StateConfiguration final : public IStateConfiguration<TState, TTrigger> {
public:
    using Configuration = IStateConfiguration<TState, TTrigger>;

    StateConfiguration(StateMachine<TState, TTrigger>& machine, TState state, IStateController* controller)
        : _machine(machine),
          _stateRepresentation(
              std::make_unique<StateRepresentation<TState, TTrigger>>(std::move(state), controller)) {}

    StateConfiguration(const StateConfiguration&) = delete;
    StateConfiguration& operator=(const StateConfiguration&) = delete;

    StateMachine<TState, TTrigger>& machine() const { return _machine; }
    // The narrower return type lets the machine reach the concrete record without a cast.
    StateRepresentation<TState, TTrigger>& stateRepresentation() const override {
        return *_stateRepresentation;
    }

    Configuration& Permit(TTrigger trigger, TState state) override {
        // A null guard passes always, so after Permit(t, A) a later PermitIf(t, B, g) on the same
        // state is never reached. The destination need not be configured until the transition is
        // taken.
        _stateRepresentation->AddTransition(std::move(trigger), std::move(state), nullptr);
        return *this;
    }

    Configuration& PermitIf(TTrigger trigger, TState state, Guard guard) override {
        _stateRepresentation->AddTransition(std::move(trigger), std::move(state), std::move(guard));
        return *this;
    }

    Configuration& SetAsAnyState() override {
        // Throws GeneralError if an any-state is already set, even when it is this same state.
        _machine.SetAnyState(*_stateRepresentation);
        return *this;
    }

    Configuration& OnEnter(Action action) override {
        if (!action)
            ThrowNullAction();
        _stateRepresentation->AddEntryAction(std::move(action));
        return *this;
    }

    Configuration& OnGetStateData(StateDataDelegate<ITransition<TState, TTrigger>&> action) override {
        if (!action)
            ThrowNullAction();
        _stateRepresentation->SetEntryStateData(std::move(action));
        return *this;
    }

    Configuration& OnExit(Action action) override {
        if (!action)
            ThrowNullAction();
        _stateRepresentation->AddExitAction(std::move(action));
        return *this;
    }

    Configuration& OnExitData(TransitionCallback<TState, TTrigger> action) override {
        if (!action)
            ThrowNullAction();
        _stateRepresentation->SetExitData(std::move(action));
        return *this;
    }

private:
    [[noreturn]] static void ThrowNullAction() {
        throw NullArgumentError("action", "action parameter must not be null");
    }

    StateMachine<TState, TTrigger>& _machine;
    // Held on the heap so its address stays fixed: the machine keeps raw pointers to it.
    std::unique_ptr<StateRepresentation<TState, TTrigger>> _stateRepresentation;
};

}  // namespace Tessark::StateMachine
