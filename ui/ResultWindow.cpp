/*
 * Shows the outcome of a level, counts a win's coins up over time and passes button clicks on to
 * the game flow and the shop. SetReward must come before ShowWin, and SetLoseStreak before
 * ShowLose, because the Show methods use the stored numbers at once. ShowWin starts the count,
 * Update advances it, and ShowCoins writes the current state to the labels.
 */
#include "ui/ResultWindow.h"

#include <algorithm>
#include <cmath>

#include "levels/LevelBuilder.h"
#include "levels/PlayerData.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/ModalWindows.h"
#include "ui/GameFlowRequests.h"
#include "ui/Shop.h"

namespace {

constexpr std::string_view kCoinSound = "coin";
constexpr int kCoinsPerPing = 4;

// A hint's line ("Archers shoot from afar: keep yours behind a swordsman") told in two lines, at
// its first ": ", to fit the tip's width.
std::string TwoLines(std::string text) {
    const auto at = text.find(": ");
    if (at != std::string::npos)
        text.replace(at, 2, ":\n");
    return text;
}

}  // namespace

void ResultWindow::SetReward(int coinsEarned, int balance) {
    earned_ = coinsEarned;
    balance_ = balance;
}

void ResultWindow::SetLoseStreak(int losses) {
    losses_ = losses;
    // ShowLose takes no balance, so the one for the shop button is read here.
    balance_ = PlayerData::Instance().Coins();
}

void ResultWindow::ShowWin() {
    Show(true);
    shownCoins_ = 0;
    // Zero lets Update start counting; a win that paid nothing stays at -1 and its coin label
    // stays empty.
    countedFor_ = earned_ > 0 ? 0.0f : -1.0f;
    ShowCoins();
}

void ResultWindow::ShowLose() {
    Show(false);
    // With both at zero, ShowCoins blanks the coin label and puts the plain balance on the shop
    // button.
    earned_ = shownCoins_ = 0;
    countedFor_ = -1;
    const bool offer = losses_ >= kHintAfterLosses;
    if (platform::GameObject* tip = hintOffer.Get())
        tip->SetActive(offer);
    const LevelData* level = LevelBuilder::CurrentLevelData();
    const bool hinted = offer && level != nullptr && !level->hints.empty();
    // Without a hint of its own, the level leaves the tip's existing text alone and its button
    // hidden.
    if (hinted) {
        if (platform::TextLabel* text = tipLabel.Get())
            text->text = TwoLines(level->hints.front().text);
    }
    if (platform::Button* button = hintButton.Get())
        button->gameObject().SetActive(hinted);
    ShowCoins();
}

void ResultWindow::Update() {
    if (countedFor_ < 0 || !gameObject().activeInHierarchy())
        return;
    countedFor_ += platform::Time::deltaTime();
    const float done = std::min(countedFor_ / kCountUpSeconds, 1.0f);
    // With 44 coins, 0.5 seconds gives 22. The ping test below compares this with the previous
    // count, so shownCoins_ must not be updated until after it.
    const int shown = static_cast<int>(std::lround(static_cast<float>(earned_) * done));
    // One ping for every few coins counted, at most one a frame.
    if (shown / kCoinsPerPing != shownCoins_ / kCoinsPerPing || (done >= 1 && shownCoins_ != shown))
        world().Service<platform::Audio>().Play(kCoinSound);
    shownCoins_ = shown;
    if (done >= 1)
        countedFor_ = -1;
    ShowCoins();
}

// With a balance of 144 after earning 44, the shop button starts at 100 and ends at 144.
void ResultWindow::ShowCoins() {
    if (platform::TextLabel* label = coinsLabel.Get())
        label->text = earned_ > 0 ? "+" + std::to_string(shownCoins_) + " coins" : std::string();
    // The balance shown on the shop button counts up with the reward.
    if (platform::Button* button = shopButton.Get())
        button->label = "Shop  " + std::to_string(balance_ - earned_ + shownCoins_);
}

void ResultWindow::OnHintButtonClick() {
    if (const LevelData* level = LevelBuilder::CurrentLevelData()) {
        // Deleted before Restart is asked for, so the marks are already gone when the level starts
        // again.
        for (const LevelHint& hint : level->hints)
            platform::Prefs::Instance().DeleteKey(LevelHint::ShownKey(hint.idea));
    }
    GameFlowRequests::Current().Restart();
}

void ResultWindow::OnShopButtonClick() {
    if (Shop* shop = world().FindFirstObjectOfType<Shop>(true))
        shop->Open();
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
    // Takes back the mark that Show set; nothing else in this class does.
    if (platform::ModalWindows* modals = world().FindService<platform::ModalWindows>())
        modals->SetUp(kModalName, false);
}

void ResultWindow::OnNextButtonClick() {
    GameFlowRequests::Current().Restart();
}
