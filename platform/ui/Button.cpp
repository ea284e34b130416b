/*
 * Turns a click into a call of the bound method, then the listeners, then a ButtonClicked event.
 * Click runs CheckBinding first, so a bad binding throws before anything is called. Both name the
 * button through Describe.
 */
#include "platform/ui/Button.h"

#include "platform/core/EventChannel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/ui/ButtonMethods.h"

namespace platform {

std::string Button::Describe() const {
    std::string path = gameObject().name;
    // Prepends each ancestor: NextButton becomes ResultWindow/NextButton, then
    // Canvas/ResultWindow/NextButton.
    for (const GameObject* o = gameObject().parent(); o != nullptr; o = o->parent())
        path = o->name + "/" + path;
    const Scene* scene = gameObject().scene();
    return "Button '" + (scene != nullptr ? scene->name() + ": " : std::string()) + path + "'";
}

void Button::CheckBinding() const {
    // Tests the id, not Get(), so a target destroyed since still counts as set and isn't reported
    // as missing.
    const bool hasTarget = onClick.target.Id().generation != 0;
    if (!hasTarget && onClick.method.empty())
        return;
    if (!hasTarget)
        throw ButtonBindingError(Describe() + ": onClick names method '" + onClick.method +
                                 "' but no target component");
    if (onClick.method.empty())
        throw ButtonBindingError(Describe() + ": onClick has a target but no method");
    const Component* target = onClick.target.Get();
    if (target == nullptr)
        return;  // destroyed since; Click() skips it
    if (ButtonMethods::Find(target->TypeName(), onClick.method) != nullptr)
        return;
    std::string known;
    for (const std::string& name : ButtonMethods::MethodsOf(target->TypeName()))
        known += (known.empty() ? "" : ", ") + name;
    throw ButtonBindingError(Describe() + ": onClick method '" + onClick.method + "' is not a method of " +
                             std::string(target->TypeName()) + " that buttons can call (" +
                             (known.empty() ? std::string("it has none") : "it has: " + known) + ")");
}

void Button::Click() {
    CheckBinding();
    if (!onClick.method.empty()) {
        // Find can't return null here: CheckBinding has just thrown for a live target without this
        // method.
        if (Component* target = onClick.target.Get())
            (*ButtonMethods::Find(target->TypeName(), onClick.method))(*target);
        else
            Log::Warning(Describe() + ": the target of onClick method '" + onClick.method + "' is gone");
    }
    // Copied: a listener may add or remove listeners.
    const auto listeners = listeners_;
    // A listener added during this loop first runs at the next click; one removed still runs now.
    for (const auto& listener : listeners)
        listener();
    // Raised even when the binding is empty or its target is gone.
    EventChannel<ButtonClicked>::Of(world()).Raise({this});
}

}  // namespace platform
