#include "ui/ResultWindow.h"

#include <string>

#include "platform/core/World.h"
#include "platform/ui/ModalWindows.h"
#include "ui/GameFlowRequests.h"

void ResultWindow::ShowWin() {
    Show(true);
}

void ResultWindow::ShowLose() {
    Show(false);
}

void ResultWindow::Show(bool won) {
    if (platform::GameObject* part = lose.Get())
        part->SetActive(!won);
    if (platform::GameObject* part = win.Get())
        part->SetActive(won);
    gameObject().SetActive(true);
    world().Service<platform::ModalWindows>().SetUp(kModalName, true);
    if (platform::TextLabel* title = headerLabel.Get())
        title->text = std::string(won ? kWinTitle : kLoseTitle);
}

void ResultWindow::OnDestroy() {
    if (platform::ModalWindows* modals = world().FindService<platform::ModalWindows>())
        modals->SetUp(kModalName, false);
}

void ResultWindow::OnNextButtonClick() {
    GameFlowRequests::Current().Restart();
}
