#pragma once
// The window shown once a level is won or lost; its own object is the window. Its button is
// bound in the scene to OnNextButtonClick, which restarts the game: on the next level after a
// win, on the same level after a loss. Code never hides the window: the restart reloads the
// scenes. While shown it is one of the world's ModalWindows, until its scene goes.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

class ResultWindow final : public platform::Component {
    SKYHAND_COMPONENT(ResultWindow)

public:
    static constexpr std::string_view kWinTitle = "Level\ncompleted";
    static constexpr std::string_view kLoseTitle = "Level\nfailed";
    static constexpr std::string_view kModalName = "result window";

    // Losses in a row from which the lose window offers the level's hint again.
    static constexpr int kHintAfterLosses = 3;
    // How long the coins of a win take to count up.
    static constexpr float kCountUpSeconds = 1.0f;

    void Fields(platform::Archive& ar) override {
        ar("win", win);
        ar("lose", lose);
        ar("headerLabel", headerLabel);
        ar("coinsLabel", coinsLabel);
        ar("shopButton", shopButton);
        ar("hintOffer", hintOffer);
        ar("tipLabel", tipLabel);
        ar("hintButton", hintButton);
    }

    // What the win paid and the balance after it, counted up when the window shows.
    void SetReward(int coinsEarned, int balance);
    // The losses in a row so far, this one included.
    void SetLoseStreak(int losses);
    void ShowWin();
    void ShowLose();
    // Bound to the window's button by name (see RegisterScreenButtonMethods).
    void OnNextButtonClick();
    // Bound to the shop button: opens the shop over the window.
    void OnShopButtonClick();
    // Bound to the tip's button: the level's hints will show again, and the level restarts.
    void OnHintButtonClick();
    void Update() override;
    void OnDestroy() override;

    // The coins the label shows now (counting up to the reward).
    int ShownCoins() const { return shownCoins_; }

    // --- editor fields ---
    platform::Ref<platform::GameObject> win;
    platform::Ref<platform::GameObject> lose;
    platform::Ref<platform::TextLabel> headerLabel;
    // Optional: the "+44" of a win's coins; the shop button, its label the coin balance; a tip
    // on how to play, shown on the lose window after kHintAfterLosses losses in a row: the idea
    // of the level's own hint when it has one (with a button that shows that hint again), else
    // a general one.
    platform::Ref<platform::TextLabel> coinsLabel;
    platform::Ref<platform::Button> shopButton;
    platform::Ref<platform::GameObject> hintOffer;
    // Optional, inside the tip: its text, which becomes the level's own idea when it has hints,
    // and the button that shows the level's hints again.
    platform::Ref<platform::TextLabel> tipLabel;
    platform::Ref<platform::Button> hintButton;

private:
    void Show(bool won);
    void ShowCoins();

    int earned_ = 0;
    int balance_ = 0;
    int losses_ = 0;
    int shownCoins_ = 0;
    float countedFor_ = -1;  // seconds of the count-up so far; below 0 before it starts
};
