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
        for (std::size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].Passes())
                return &(*list)[i];
        }
        return nullptr;
    }

    void OnEnter(ITransition<TState, TTrigger>& transition) override {
        if (_superState != nullptr)
            _superState->OnEnter(transition);
        // Still active: a transition into the state it leaves changes nothing. The initial
        // state, never entered, is not active, so a transition from it into itself enters it.
        if (_isActive)
            return;
        RunAll(_entryActions);
        std::shared_ptr<EnterDataBase> data = entryDataAction ? entryDataAction(transition) : nullptr;
        transition.SetEnterDataBase(data);
        if (Controller != nullptr)
            Controller->OnEntered(std::move(data));
        _isActive = true;
    }

    void OnExit(ITransition<TState, TTrigger>& transition) override {
        // Not active: the initial state, never entered, has no exit work to do.
        if (!_isActive || Includes(transition.destination()))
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

    bool Includes(const TState& state) const override {
        if (state == _state)
            return true;
        return std::any_of(_subStates.begin(), _subStates.end(),
                           [&](const Record* child) { return child->Includes(state); });
    }

    // Produces the entry data for the controller; the last one set wins.
    StateDataDelegate<ITransition<TState, TTrigger>&> entryDataAction;
    // Runs after the controller has been told of the exit; the last one set wins.
    TransitionCallback<TState, TTrigger> exitDataAction;
    // Not owned; null when the state has no controller.
    IStateController* Controller;

private:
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
