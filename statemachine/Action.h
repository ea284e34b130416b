#pragma once
// Action: a callable taking nothing and returning nothing, as bound to a state's entry or exit.
//
// An action is either a plain callable (a lambda, a function) or a member function bound to an
// object with Action::Bind(object, &Class::Method). Two bound actions compare equal when they call
// the same member function on the same object; any other pair compares unequal, a plain callable
// even to itself, since two closures cannot be told apart reliably. The state records use this to
// refuse the same bound action twice in one list.

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#endif

namespace Tessark::StateMachine {

// Human-readable name of a type, for error messages.
inline std::string ReadableTypeName(const std::type_info& type) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled)
        return demangled.get();
#endif
    return type.name();
}

class Action {
public:
    // None: an action that is absent. Calling it is an error; records refuse to store it.
    Action() = default;
    Action(std::nullptr_t) {}

    // A plain callable. A null function pointer or an empty std::function gives none.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Action> && std::is_invocable_v<std::decay_t<F>&>)
        Action(F&& callable)
        : _call(std::forward<F>(callable)), _type(&typeid(std::decay_t<F>)) {}

    // A member function called on an object that the caller keeps alive for as long as the
    // action may run (its owner, typically). A null object or function gives none.
    template <class Object, class Class, class Signature>
    requires(std::is_function_v<Signature>&& std::is_convertible_v<Object*, const volatile Class*>&&
                 std::is_invocable_v<Signature Class::*, Object*>) static Action
        Bind(Object* object, Signature Class::*method) {
        Action action;
        if (object == nullptr || method == nullptr)
            return action;
        using Method = Signature Class::*;
        static_assert(sizeof(Method) <= kMethodStorage, "member function pointer larger than expected");
        action._type = &typeid(Method);
        action._object = static_cast<const volatile Class*>(object);
        std::memcpy(action._method, &method, sizeof(Method));
        action._sameMethod = &SameMethod<Method>;
        action._callBound = &CallBound<Object, Method>;
        return action;
    }

    explicit operator bool() const { return _callBound != nullptr || static_cast<bool>(_call); }
    // A bound action calls its member function directly, with no std::function in between.
    void operator()() const {
        if (_callBound != nullptr)
            _callBound(_object, _method);
        else
            _call();
    }

    // Equal only when both are bound to the same object and the same member function.
    bool operator==(const Action& other) const {
        return _sameMethod != nullptr && other._sameMethod != nullptr && _object == other._object &&
               *_type == *other._type && _sameMethod(_method, other._method);
    }

    // The type of the callable, e.g. "void (Hero::*)()" for a bound member function.
    std::string ToString() const { return _type ? ReadableTypeName(*_type) : std::string("none"); }

private:
    static constexpr std::size_t kMethodStorage = 2 * sizeof(void*) + sizeof(std::ptrdiff_t);

    template <class Object, class Method>
    static void CallBound(const volatile void* object, const unsigned char* storage) {
        Method method;
        std::memcpy(&method, storage, sizeof(Method));
        std::invoke(method, static_cast<Object*>(const_cast<void*>(object)));
    }

    template <class Method>
    static bool SameMethod(const unsigned char* a, const unsigned char* b) {
        Method first;
        Method second;
        std::memcpy(&first, a, sizeof(Method));
        std::memcpy(&second, b, sizeof(Method));
        return first == second;
    }

    std::function<void()> _call;
    const std::type_info* _type = nullptr;
    // Identity of a bound action; all empty for a plain callable.
    const volatile void* _object = nullptr;
    unsigned char _method[kMethodStorage] = {};
    bool (*_sameMethod)(const unsigned char*, const unsigned char*) = nullptr;
    // Set for a bound action, which then leaves _call empty.
    void (*_callBound)(const volatile void*, const unsigned char*) = nullptr;
};

}  // namespace Tessark::StateMachine
