#pragma once
// A generic finite-state machine: guarded transitions, an any-state, entry and exit actions,
// controllers bound to states, and data handed from the state left to the state entered.
//
// Build it with its initial state (which is never entered), configure each state once, then drive
// it with Fire. A trigger fired while a transition is under way (from an action, a controller or a
// data callback) is queued and processed right after that transition, before the outermost Fire
// returns. Single-threaded; see docs/statemachine.md for the full contract.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "statemachine/Action.h"
#include "statemachine/Errors.h"
#include "statemachine/FireQueue.h"
#include "statemachine/IStateConfiguration.h"
#include "statemachine/IStateRepresentation.h"
#include "statemachine/Names.h"
#include "statemachine/StateConfiguration.h"
#include "statemachine/StateData.h"
#include "statemachine/StateRepresentation.h"
#include "statemachine/Transition.h"
#include "statemachine/TransitionState.h"

namespace Tessark::StateMachine {

template <class TState, class TTrigger>
class StateMachine {
public:
    using Record = IStateRepresentation<TState, TTrigger>;
    using Configuration = IStateConfiguration<TState, TTrigger>;
    using Representation = StateRepresentation<TState, TTrigger>;

    // Nothing runs: the initial state is current but not entered, and its record stays inactive
    // until it is left for the first time.
    explicit StateMachine(TState initialState) : _currentState(std::move(initialState)) {}

    // Configurations refer back to their machine, so it stays where it was built.
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    TState currentState() const { return _currentState; }
    Record& currentStateRepresentation() const { return CurrentRecord(); }

    // The triggers accepted now: the current state's in the order permitted, then those of the
    // any-state not already listed. Throws NotSupportedError when the current state is not
    // configured.
    std::vector<TTrigger> permittedTriggers() const {
        const Record& current = currentStateRepresentation();
        std::vector<TTrigger> triggers = current.permittedTriggers();
        if (anyState != nullptr) {
            for (const TTrigger& trigger : anyState->permittedTriggers()) {
                if (!current.Permits(trigger))
                    triggers.push_back(trigger);
            }
        }
        return triggers;
    }

    // The configuration of state, created with controller on the first call. Later calls return
    // the same configuration and ignore controller. The controller is not owned and may be null.
    Configuration& Configure(TState state, IStateController* controller = nullptr) {
        auto it = _stateConfigurations.find(state);
        if (it == _stateConfigurations.end()) {
            auto configuration =
                std::make_unique<StateConfiguration<TState, TTrigger>>(*this, state, controller);
            _records.push_back(&configuration->stateRepresentation());
            it = _stateConfigurations.emplace(std::move(state), std::move(configuration)).first;
        }
        return *it->second;
    }

    // Makes the record the any-state, whose transitions apply in every state that has none of its
    // own for the trigger. Only one any-state may be set.
    void SetAnyState(Record& stateRepresentation) {
        if (anyState != nullptr)
            throw GeneralError("AnyState already set: " + NameOf(anyState->state()));
        anyState = &stateRepresentation;
        _anyStateOwn = dynamic_cast<Representation*>(&stateRepresentation);
    }

    // Processes trigger, then every trigger queued meanwhile, in the order fired. While a trigger
    // is being processed further up the call chain, only queues it.
    //
    // An error that leaves a transition drops the failed trigger and every trigger queued behind
    // it, then reaches the caller; the machine stays usable. currentState stays the source, and
    // the records stay as the failure left them (see docs/statemachine.md).
    void Fire(TTrigger trigger) {
        if (_firing) {
            fireQueue.push_back(std::move(trigger));
            return;
        }
        // The usual Fire, from outside any transition, goes straight to work: the queue holds
        // only the triggers fired while one is being processed.
        _firing = true;
        try {
            FireTrigger(std::move(trigger));
            while (!fireQueue.empty()) {
                TTrigger next = fireQueue.front();
                fireQueue.pop_front();
                FireTrigger(std::move(next));
            }
        } catch (...) {
            fireQueue.clear();
            _firing = false;
            throw;
        }
        _firing = false;
    }

    // The record of a configured state. Throws NotSupportedError for any other state.
    Record& GetStateRepresentation(const TState& state) const { return RepresentationOf(state); }

    // "Current state: Game | Permitted triggers: PlayerDies, EnemiesDied, Restart, "
    std::string ToString() const {
        std::string text = "Current state: " + NameOf(_currentState) + " | Permitted triggers: ";
        for (const TTrigger& trigger : permittedTriggers())
            text += NameOf(trigger) + ", ";
        return text;
    }

private:
    // Carries out one trigger. By value: the queue slot it came from may move if an action fires
    // enough triggers to make the queue grow.
    //
    // The common path looks nothing up by hashing: the current record is held, a trigger is
    // found in a record by its value (InsertionOrderedMap), and the destination's record by the
    // slot remembered on the way out the first time it was taken.
    void FireTrigger(const TTrigger trigger) {
        Representation& current = CurrentRecord();
        const typename Representation::TransitionList* own = current.TransitionsFor(trigger);
        // The any-state's ways out for the trigger, when the state has none of its own.
        const typename Representation::TransitionList* anyWays =
            own == nullptr && _anyStateOwn != nullptr ? _anyStateOwn->TransitionsFor(trigger) : nullptr;
        // Tested on the records themselves, so that firing needs no list of the permitted triggers.
        if (own == nullptr && anyWays == nullptr && !(anyState != nullptr && anyState->Permits(trigger))) {
            platform::Log::MessageWith([&] {
                return "'" + NameOf(trigger) + "' trigger is not configured for '" + NameOf(_currentState) +
                       "' state.";
            });
            return;
        }

        const TState source = _currentState;
        const TransitionState<TState>* chosen = nullptr;
        bool decided = false;
        // The state's own transitions first, then its parents'. A failing lookup here, a guard
        // that throws included, falls through to the next place to look.
        if (own != nullptr) {
            try {
                chosen = Representation::FirstPassing(*own);
                decided = true;
            } catch (...) {
            }
        }
        for (Record* record = current.superState(); record != nullptr && !decided;
             record = record->superState()) {
            if (!record->Permits(trigger))
                continue;
            try {
                chosen = record->GetTransitionState(trigger);
                decided = true;
            } catch (...) {
            }
        }
        if (decided && chosen == nullptr)
            return;  // every guard refused; the any-state is not asked
        if (!decided) {
            if (anyState == nullptr)
                return;
            // Errors raised here, a guard's included, reach the caller.
            chosen = anyWays != nullptr ? Representation::FirstPassing(*anyWays)
                                        : anyState->GetTransitionState(trigger);
            if (chosen == nullptr)
                return;
        }

        // Copied now: the actions below may configure the machine and move the transition lists.
        const TState destination = chosen->State;
        Representation& sourceRecord = current;
        Representation& destinationRecord = DestinationOf(*chosen);

        if (_onTransition)
            _onTransition();
        Transition<TState, TTrigger> transition(source, destination, trigger);
        sourceRecord.Exit(transition);
        destinationRecord.Enter(transition);
        _currentState = destination;
        _current = &destinationRecord;
        platform::Log::MessageWith([&] { return "CURRENT STATE " + NameOf(_currentState); });
    }

    Representation& RepresentationOf(const TState& state) const {
        const auto it = _stateConfigurations.find(state);
        if (it == _stateConfigurations.end()) {
            throw NotSupportedError("State " + NameOf(state) +
                                    " is not configured yet so no representation exists for it!");
        }
        return it->second->stateRepresentation();
    }

    // The record of the current state, looked up once (the initial state may be configured after
    // the machine is built) and then held until the next transition.
    Representation& CurrentRecord() const {
        if (_current == nullptr)
            _current = &RepresentationOf(_currentState);
        return *_current;
    }

    // The record a way out leads to; an unconfigured destination fails here, before anything has
    // changed.
    Representation& DestinationOf(const TransitionState<TState>& way) const {
        if (way.destinationSlot != TransitionState<TState>::kUnresolved)
            return *_records[way.destinationSlot];
        Representation& record = RepresentationOf(way.State);
        for (std::size_t slot = 0; slot < _records.size(); ++slot) {
            if (_records[slot] == &record) {
                way.destinationSlot = slot;
                break;
            }
        }
        return record;
    }

    std::unordered_map<TState, std::unique_ptr<StateConfiguration<TState, TTrigger>>> _stateConfigurations;
    // Called once per transition carried out; nothing in the library sets it.
    std::function<void()> _onTransition;
    // Triggers fired while another is being processed, waiting their turn in the order fired.
    FireQueue<TTrigger> fireQueue;
    // True while Fire is processing a trigger, so that a Fire from inside only queues.
    bool _firing = false;
    TState _currentState;
    Record* anyState = nullptr;
    // The records of the configured states, in the order configured; a way out remembers its
    // destination's position here.
    std::vector<Representation*> _records;
    // The record of _currentState once looked up; null until then.
    mutable Representation* _current = nullptr;
    // anyState when it is a record of this machine (always, in practice), for the direct path.
    Representation* _anyStateOwn = nullptr;
};

}  // namespace Tessark::StateMachine
