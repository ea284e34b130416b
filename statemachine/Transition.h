#pragma once
// The transition being carried out, handed to the exit and entry work and the data callbacks. It
// lives on the stack of the machine for the duration of one transition; keep nothing of it but
// copies of its values.

#include <functional>
#include <memory>
#include <utility>

#include "statemachine/StateData.h"

namespace Tessark::StateMachine {

template <class TState, class TTrigger>
class ITransition {
public:
    virtual ~ITransition() = default;

    virtual TState source() const = 0;
    virtual TState destination() const = 0;
    virtual void SetEnterDataBase(std::shared_ptr<EnterDataBase> data) = 0;
    virtual const std::shared_ptr<ExitDataBase>& ExitData() const = 0;
    virtual void SetExitData(std::shared_ptr<ExitDataBase> data) = 0;
};

template <class TState, class TTrigger>
class Transition final : public ITransition<TState, TTrigger> {
public:
    Transition(TState source, TState destination, TTrigger trigger)
        : _source(std::move(source)), _destination(std::move(destination)), _trigger(std::move(trigger)) {}

    TState source() const override { return _source; }
    TState destination() const override { return _destination; }
    const TTrigger& trigger() const { return _trigger; }

    const std::shared_ptr<EnterDataBase>& enterDataBase() const { return _enterDataBase; }
    void SetEnterDataBase(std::shared_ptr<EnterDataBase> data) override { _enterDataBase = std::move(data); }

    const std::shared_ptr<ExitDataBase>& ExitData() const override { return _exitData; }
    void SetExitData(std::shared_ptr<ExitDataBase> data) override { _exitData = std::move(data); }

private:
    TState _source;
    TState _destination;
    TTrigger _trigger;
    std::shared_ptr<EnterDataBase> _enterDataBase;
    std::shared_ptr<ExitDataBase> _exitData;
};

// A callback given the transition under way, such as a state's exit-data callback.
template <class TState, class TTrigger>
using TransitionCallback = std::function<void(ITransition<TState, TTrigger>&)>;

}  // namespace Tessark::StateMachine
