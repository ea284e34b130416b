#pragma once
// The data handed from the state being left to the state being entered, and the interface of the
// controller objects bound to states.

#include <functional>
#include <memory>

namespace Tessark::StateMachine {

// Base of the data a state's controller receives on entry. Users derive their own records and
// recover them with std::dynamic_pointer_cast.
class EnterDataBase {
public:
    virtual ~EnterDataBase() = default;
};

// Base of the data a state's controller hands back on exit.
class ExitDataBase {
public:
    virtual ~ExitDataBase() = default;
};

// Produces the entry data of a state from the transition under way (which already carries the
// exit data of the state left); may return none.
template <class T>
using StateDataDelegate = std::function<std::shared_ptr<EnterDataBase>(T)>;

// Long-lived work bound to a state: OnEntered starts it, OnExited stops it. The machine does not
// own its controllers; see docs/statemachine.md.
class IStateController {
public:
    virtual ~IStateController() = default;

    // Called once the state's entry actions have run, with the entry data or none.
    virtual void OnEntered(std::shared_ptr<EnterDataBase> data) = 0;
    // Called once the state's exit actions have run; the result (or none) becomes the
    // transition's exit data.
    virtual std::shared_ptr<ExitDataBase> OnExited() = 0;
};

}  // namespace Tessark::StateMachine
