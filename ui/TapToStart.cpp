/*
 * Times how long the pointer is held while the Tutorial state is current, then asks the game flow
 * to complete it. Entering starts the WaitForDrag routine, and leaving stops it through the stored
 * handle.
 */
#include "ui/TapToStart.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "ui/GameFlowRequests.h"

void TapToStart::OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase>) {
    if (platform::GameObject* overlay = tapToStartUI.Get())
        overlay->SetActive(true);
    waitForDrag = StartRoutine(WaitForDrag());
    if (platform::VirtualCamera* camera = startCamera.Get())
        camera->gameObject().SetActive(true);
}

std::shared_ptr<Tessark::StateMachine::ExitDataBase> TapToStart::OnExited() {
    if (waitForDrag)
        StopRoutine(waitForDrag);
    if (platform::GameObject* overlay = tapToStartUI.Get())
        overlay->SetActive(false);
    if (platform::VirtualCamera* camera = startCamera.Get())
        camera->gameObject().SetActive(false);
    return nullptr;
}

platform::Routine TapToStart::WaitForDrag() {
    float held = 0;
    while (true) {
        // Checked before this frame's time is added, so the request goes out one frame after the
        // limit is reached: with 0.04 s frames, held is 0.16 on the fourth held frame and the
        // fifth completes. Pointer movement plays no part.
        if (held >= kHoldToStartSeconds) {
            GameFlowRequests::Current().CompleteTutorial();
            co_return;
        }
        if (platform::Input::GetPointerHeld()) {
            held += platform::Time::deltaTime();
        } else if (platform::Input::GetPointerUp()) {
            held = 0;
        }
        co_await platform::NextFrame{};
    }
}
