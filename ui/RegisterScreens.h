#pragma once
// The screen component types scene files may name, and the methods their buttons may be bound
// to. The application calls RegisterScreenComponents at start-up (the data validator too); it
// registers the button methods as well, so a registry that knows the window knows its button.

#include "platform/scenes/ComponentRegistry.h"
#include "platform/ui/ButtonMethods.h"
#include "ui/HpBar.h"
#include "ui/ResultWindow.h"
#include "ui/StartHandHint.h"
#include "ui/TapToStart.h"

inline void RegisterScreenButtonMethods() {
    platform::ButtonMethods::Register<ResultWindow>("OnNextButtonClick", &ResultWindow::OnNextButtonClick);
}

inline void RegisterScreenComponents(platform::ComponentRegistry& registry) {
    registry.Register<TapToStart>();
    registry.Register<ResultWindow>();
    registry.Register<HpBar>();
    registry.Register<StartHandHint>();
    RegisterScreenButtonMethods();
}
