#pragma once
// The screen component types scene files may name, and the methods their buttons may be bound
// to. The application calls RegisterScreenComponents at start-up (the data validator too); it
// registers the button methods as well, so a registry that knows the window knows its button.

#include "platform/scenes/ComponentRegistry.h"
#include "platform/ui/ButtonMethods.h"
#include "ui/HpBar.h"
#include "ui/ResultWindow.h"
#include "ui/Shop.h"
#include "ui/StartHandHint.h"
#include "ui/TapToStart.h"

inline void RegisterScreenButtonMethods() {
    platform::ButtonMethods::Register<ResultWindow>("OnNextButtonClick", &ResultWindow::OnNextButtonClick);
    platform::ButtonMethods::Register<ResultWindow>("OnShopButtonClick", &ResultWindow::OnShopButtonClick);
    platform::ButtonMethods::Register<ResultWindow>("OnHintButtonClick", &ResultWindow::OnHintButtonClick);
    platform::ButtonMethods::Register<Shop>("OnBuyClick", &Shop::OnBuyClick);
    platform::ButtonMethods::Register<Shop>("OnWearClick", &Shop::OnWearClick);
    platform::ButtonMethods::Register<Shop>("OnSurpriseClick", &Shop::OnSurpriseClick);
    platform::ButtonMethods::Register<Shop>("OnCloseClick", &Shop::OnCloseClick);
    platform::ButtonMethods::Register<Shop>("Open", &Shop::Open);
}

inline void RegisterScreenComponents(platform::ComponentRegistry& registry) {
    registry.Register<TapToStart>();
    registry.Register<ResultWindow>();
    registry.Register<Shop>();
    registry.Register<HpBar>();
    registry.Register<StartHandHint>();
    RegisterScreenButtonMethods();
}
