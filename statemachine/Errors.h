#pragma once
// The exceptions the state machine raises for misuse. Every one derives from StateMachineError, so
// a caller that does not care about the kind can catch that alone. A trigger the current state
// does not accept is not misuse and raises nothing (it writes a debug line instead).

#include <stdexcept>
#include <string>
#include <utility>

namespace Tessark::StateMachine {

class StateMachineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A required argument was none (an empty action or callback).
class NullArgumentError final : public StateMachineError {
public:
    NullArgumentError(std::string paramName, const std::string& message)
        : StateMachineError(message), _paramName(std::move(paramName)) {}

    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

// The machine cannot do what was asked: an unconfigured state, an action added twice.
class NotSupportedError final : public StateMachineError {
public:
    using StateMachineError::StateMachineError;
};

// A record was asked for the transitions of a trigger it does not permit.
class KeyNotFoundError final : public StateMachineError {
public:
    using StateMachineError::StateMachineError;
};

// Misuse that fits none of the other kinds, such as setting a second any-state.
class GeneralError final : public StateMachineError {
public:
    using StateMachineError::StateMachineError;
};

}  // namespace Tessark::StateMachine
