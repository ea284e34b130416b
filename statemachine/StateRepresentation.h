#pragma once
// The state record the machine creates for each configured state.

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "statemachine/Errors.h"
#include "statemachine/IStateRepresentation.h"
#include "statemachine/InsertionOrderedMap.h"
#include "statemachine/Names.h"

namespace Tessark::StateMachine {

template <class TState, class TTrigger>
class StateRepresentation final : public IStateRepresentation<TState, TTrigger> {
public:
    using Record = IStateRepresentation<TState, TTrigger>;
    using TransitionList = std::vector<TransitionState<TState>>;

    // The controller is not owned and may be null; it must outlive the machine's use of it.
    StateRepresentation(TState state, IStateController* controller)
        : Controller(controller), _state(std::move(state)) {}

    TState state() const override { return _state; }
    Record* superState() const override { return _superState; }
    const std::vector<TTrigger>& permittedTriggers() const override { return _ownTransitions.keys(); }
    bool Permits(const TTrigger& trigger) const override { return _ownTransitions.Contains(trigger); }
    bool IsActive() const override { return _isActive; }

    const InsertionOrderedMap<TTrigger, TransitionList>& transitions() const { return _ownTransitions; }

    void AddTransition(TTrigger trigger, TState state, Guard condition) override {
        _ownTransitions[trigger].emplace_back(std::move(state), std::move(condition));
    }

    const TransitionState<TState>* GetTransitionState(const TTrigger& trigger) const override {
        const TransitionList* list = _ownTransitions.Find(trigger);
        if (list == nullptr)
            throw KeyNotFoundError("No transition present for trigger " + NameOf(trigger));
        return FirstPassing(*list);
    }

    // The ways out for trigger in the order permitted, or null when the trigger is not permitted
    // here; the machine's own lookup, which needs no exception for a missing trigger.
    const TransitionList* TransitionsFor(const TTrigger& trigger) const {
        return _ownTransitions.Find(trigger);
    }

    // The first way out of list whose guard passes (later guards are not called), or null.
    static const TransitionState<TState>* FirstPassing(const TransitionList& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].Passes())
                return &list[i];
        }
        return nullptr;
    }

    void OnEnter(ITransition<TState, TTrigger>& transition) override { Enter(transition); }
    void OnExit(ITransition<TState, TTrigger>& transition) override { Exit(transition); }

    // OnEnter and OnExit for a transition of a known type: the machine passes its own final
    // Transition, so the calls on it are direct.
    template <class AnyTransition>
    void Enter(AnyTransition& transition) {
        if (_superState != nullptr)
            _superState->OnEnter(transition);
        // Still active: a transition into the state it leaves changes nothing. The initial
        // state, never entered, is not active, so a transition from it into itself enters it.
        if (_isActive)
            return;
        RunAll(_entryActions);
        if (entryDataAction) {
            std::shared_ptr<EnterDataBase> data = entryDataAction(transition);
            transition.SetEnterDataBase(data);
            if (Controller != nullptr)
                Controller->OnEntered(std::move(data));
        } else {
            // No data: spare the shared pointer's traffic when the transition holds none either.
            if constexpr (requires { transition.enterDataBase(); }) {
                if (transition.enterDataBase() != nullptr)
                    transition.SetEnterDataBase(nullptr);
            } else {
                transition.SetEnterDataBase(nullptr);
            }
            if (Controller != nullptr)
                Controller->OnEntered(nullptr);
        }
        _isActive = true;
    }

    template <class AnyTransition>
    void Exit(AnyTransition& transition) {
        // Not active: the initial state, never entered, has no exit work to do.
        if (!_isActive || IncludesState(transition.destination()))
            return;
        // Left as soon as the first exit action starts: an error from one of them leaves the
        // record inactive, so retrying the transition does not run the exit work a second time.
        try {
            RunAll(_exitActions);
        } catch (...) {
            _isActive = false;
            throw;
        }
        _isActive = false;
        transition.SetExitData(Controller != nullptr ? Controller->OnExited() : nullptr);
        if (exitDataAction)
            exitDataAction(transition);
        if (_superState != nullptr)
            _superState->OnExit(transition);
    }

    void AddEntryAction(Action action) override { Add(_entryActions, std::move(action), "entryActions"); }
    void AddExitAction(Action action) override { Add(_exitActions, std::move(action), "exitActions"); }

    void SetEntryStateData(StateDataDelegate<ITransition<TState, TTrigger>&> action) override {
        if (!action)
            ThrowNullAction();
        entryDataAction = std::move(action);
    }

    void SetExitData(TransitionCallback<TState, TTrigger> action) override {
        if (!action)
            ThrowNullAction();
        exitDataAction = std::move(action);
    }

    bool Includes(const TState& state) const override { return state == _state || SubStatesInclude(state); }

    // Includes without the virtual call, for a transition under way.
    [[gnu::always_inline]] bool IncludesState(const TState& state) const {
        return state == _state || (!_subStates.empty() && SubStatesInclude(state));
    }

    // Produces the entry data for the controller; the last one set wins.
    StateDataDelegate<ITransition<TState, TTrigger>&> entryDataAction;
    // Runs after the controller has been told of the exit; the last one set wins.
    TransitionCallback<TState, TTrigger> exitDataAction;
    // Not owned; null when the state has no controller.
    IStateController* Controller;

private:
    bool SubStatesInclude(const TState& state) const {
        return std::any_of(_subStates.begin(), _subStates.end(),
                           [&](const Record* child) { return child->Includes(state); });
    }

    [[noreturn]] static void ThrowNullAction() {
        throw NullArgumentError("action", "Action parameter must not be null");
    }

    static void Add(std::vector<Action>& list, Action action, const char* listName) {
        if (!action)
            ThrowNullAction();
        if (std::find(list.begin(), list.end(), action) != list.end()) {
            throw NotSupportedError("Action " + action.ToString() + " is already added to " + listName);
        }
        list.push_back(std::move(action));
    }

    static void RunAll(const std::vector<Action>& actions) {
        for (std::size_t i = 0; i < actions.size(); ++i)
            actions[i]();
    }

    InsertionOrderedMap<TTrigger, TransitionList> _ownTransitions;
    bool _isActive = false;
    std::vector<Action> _entryActions;
    std::vector<Action> _exitActions;
    std::vector<Record*> _subStates;
    TState _state;
    Record* _superState = nullptr;
};

}  // namespace Tessark::StateMachine
