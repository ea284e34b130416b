/*
 * Fills in and opens the end-of-level window for either outcome, and passes its button's click on
 * as a restart request.
 */
#include "ui/ResultWindow.h"

#include <string>

#include "ui/GameFlowRequests.h"

void ResultWindow::ShowWin() {
    Show(true);
}

void ResultWindow::ShowLose() {
    Show(false);
}

void ResultWindow::Show(bool won) {
    // Both parts are set explicitly, so their visibility in the scene doesn't matter.
    if (platform::GameObject* part = lose.Get())
        part->SetActive(!won);
    if (platform::GameObject* part = win.Get())
        part->SetActive(won);
    gameObject().SetActive(true);
    if (platform::TextLabel* title = headerLabel.Get())
        title->text = std::string(won ? kWinTitle : kLoseTitle);
}

void ResultWindow::OnNextButtonClick() {
    GameFlowRequests::Current().Restart();
}
