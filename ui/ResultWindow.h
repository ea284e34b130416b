#pragma once
// The window shown once a level is won or lost; its own object is the window. Its button is
// bound in the scene to OnNextButtonClick, which restarts the game: on the next level after a
// win, on the same level after a loss. Code never hides the window: the restart reloads the
// scenes. While shown it is one of the world's ModalWindows, until its scene goes.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/TextLabel.h"

class ResultWindow final : public platform::Component {
    SKYHAND_COMPONENT(ResultWindow)

public:
    static constexpr std::string_view kWinTitle = "Level\ncompleted";
    static constexpr std::string_view kLoseTitle = "Level\nfailed";
    static constexpr std::string_view kModalName = "result window";

    void Fields(platform::Archive& ar) override {
        ar("win", win);
        ar("lose", lose);
        ar("headerLabel", headerLabel);
    }

    void ShowWin();
    void ShowLose();
    // Bound to the window's button by name (see RegisterScreenButtonMethods).
    void OnNextButtonClick();
    void OnDestroy() override;

    // --- editor fields ---
    platform::Ref<platform::GameObject> win;
    platform::Ref<platform::GameObject> lose;
    platform::Ref<platform::TextLabel> headerLabel;

private:
    void Show(bool won);
};
