#pragma once
// A pressable interface button. Its click calls one method, bound in the editor by a target
// component and a method name ("onClick": {"target": {"ref": "Window/ResultWindow"},
// "method": "OnNextButtonClick"}), looked up in ButtonMethods. A binding to a method that is not
// registered for the target's type is an error when the button is created and when it is
// clicked, naming the button and the method.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/UiLayout.h"

namespace platform {

class Button;

// Raised into the world's EventChannel<ButtonClicked> at every click, after the button's own
// listeners: what the interface's sounds hear.
struct ButtonClicked {
    Ref<Button> button;
};

// A button bound to nothing callable.
class ButtonBindingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ButtonBinding {
    Ref<Component> target;
    std::string method;

    void Fields(Archive& ar) {
        ar("target", target);
        ar("method", method);
    }
};

class Button final : public UiElement {
    SKYHAND_COMPONENT(Button)

public:
    std::string label;
    Color color{1, 1, 1, 1};
    // A button that is not interactable is drawn but takes no presses.
    bool interactable = true;
    ButtonBinding onClick;

    void Fields(Archive& ar) override {
        ar("rect", rect);
        ar("label", label);
        ar("color", color);
        ar("interactable", interactable);
        ar("onClick", onClick);
    }
    // Checks the binding, so a wrong method name fails when the scene loads.
    void OnCreate() override { CheckBinding(); }

    // Calls the bound method, then the listeners added in code. Works whether or not the button
    // is shown (pointer presses and the headless runner check that first). Throws
    // ButtonBindingError for a bad binding; a target destroyed since is skipped with a warning.
    void Click();
    // Code-side listeners, called after the bound method.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }

    // Shown and interactable: what a press may click.
    bool IsPressable() const { return interactable && IsShown(); }
    // "Main: Canvas/ResultWindow/NextButton", for messages.
    std::string Describe() const;

    // Throws ButtonBindingError when the binding names a method the target's type does not have,
    // a method without a target, or a target without a method. An empty binding is fine.
    void CheckBinding() const;

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace platform
