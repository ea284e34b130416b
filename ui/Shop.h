#pragma once
// The shop: the hero skins of the shop's settings in a grid, the chosen one on a turning hero,
// bought with coins and worn. Opened from the start overlay and the result window; while open it
// is one of the world's modal windows, so the hand lifts nothing under it. Enemies never change.
//
// Every purchase goes through PlayerData as it stands: the balance under "Coins", the skin added
// to "UnlockedSkins" (only when not owned yet: the stored list takes a name twice), the skin worn
// under "CurrentSkin", and one "skin_unlock" analytics event.

#include <string>
#include <string_view>
#include <vector>

#include "levels/ShopSettings.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

class Shop final : public platform::Component {
    SKYHAND_COMPONENT(Shop)

public:
    static constexpr std::string_view kModalName = "shop";

    void Fields(platform::Archive& ar) override {
        ar("window", window);
        ar("grid", grid);
        ar("coinsLabel", coinsLabel);
        ar("chosenLabel", chosenLabel);
        ar("buyButton", buyButton);
        ar("wearButton", wearButton);
        ar("surpriseButton", surpriseButton);
        ar("previewBody", previewBody);
        ar("previewHelmet", previewHelmet);
        ar("previewShield", previewShield);
        ar("previewCrest", previewCrest);
        ar("previewSword", previewSword);
        ar("hudCoinsLabel", hudCoinsLabel);
        ar("cellSize", cellSize);
        ar("columns", columns);
    }
    void OnStart() override;
    void Update() override;
    void OnDestroy() override;

    void Open();
    void Close();
    bool IsOpen() const;

    // Bound to the window's buttons by name (see RegisterScreenButtonMethods).
    void OnBuyClick();
    void OnWearClick();
    void OnSurpriseClick();
    void OnCloseClick();

    // Chooses the skin shown on the turning hero (a press on its cell does it).
    void Choose(const std::string& skinName);
    const std::string& Chosen() const { return chosen_; }
    // The skin the heroes wear: the stored one when it is still sold, else the free one.
    static const HeroSkin* Worn();
    // Owned: free, or bought before.
    static bool Owns(const HeroSkin& skin);

    // --- editor fields ---
    platform::Ref<platform::GameObject> window;  // shown while open
    platform::Ref<platform::GameObject> grid;    // the cells are made under it
    platform::Ref<platform::TextLabel> coinsLabel;
    platform::Ref<platform::TextLabel> chosenLabel;
    platform::Ref<platform::Button> buyButton;
    platform::Ref<platform::Button> wearButton;
    platform::Ref<platform::Button> surpriseButton;
    platform::Ref<platform::Image> previewBody;
    platform::Ref<platform::Image> previewHelmet;
    platform::Ref<platform::Image> previewShield;
    platform::Ref<platform::Image> previewCrest;
    platform::Ref<platform::Image> previewSword;
    // Optional: the HUD's coin count, kept up to date while the shop spends.
    platform::Ref<platform::TextLabel> hudCoinsLabel;
    platform::Vector2 cellSize{300, 150};
    int columns = 3;

private:
    void MakeCells();
    void Refresh();
    void Unlock(const HeroSkin& skin, bool surprise, int price);

    std::vector<platform::Ref<platform::Button>> cells_;
    std::string chosen_;
    float turned_ = 0;  // the preview's angle, radians
};
