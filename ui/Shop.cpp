/*
 * Builds the grid of skins once, then turns clicks into changes of the chosen name in `chosen_`
 * and of the coins and skins held by PlayerData. Choosing, buying and wearing all end in Refresh,
 * which rewrites labels, colours and button states from the settings and the stored data, so no
 * handler touches the widgets itself. Update only turns the preview while the window shows. Cells
 * and skins are matched by index, so the settings' skin list has to keep its order once the cells
 * exist.
 */
#include "ui/Shop.h"

#include <cmath>
#include <cstdint>

#include "analytics/GameAnalytics.h"
#include "levels/PlayerData.h"
#include "platform/core/EventChannel.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/ModalWindows.h"

namespace analytics = Quenda::Analytics;

namespace {

const ShopSettings* Settings() {
    return ShopSettings::Instance();
}

// What the cell and the buttons of a skin the player cannot afford look like.
constexpr platform::Color kGreyed{0.4f, 0.4f, 0.43f, 1};
constexpr platform::Color kBuy{0.3f, 0.75f, 0.35f, 1};
constexpr float kTurnPerSecond = 1.4f;

// A skin of the head only is told by its helmet: the preview puts the default skin's body under
// it, so its own body colour would promise something the hero does not show.
platform::Color CellColor(const HeroSkin& skin) {
    return skin.HeadOnly() ? skin.Helmet : skin.Body;
}

}  // namespace

bool Shop::Owns(const HeroSkin& skin) {
    return ShopSettings::Owns(skin);
}

const HeroSkin* Shop::Worn() {
    return ShopSettings::Worn();
}

// The cells come first because Refresh writes their labels. With no worn skin `chosen_` stays as
// it was, and Refresh then leaves the chosen skin's panel alone.
void Shop::OnStart() {
    MakeCells();
    if (const HeroSkin* worn = Worn())
        chosen_ = worn->Name;
    Refresh();
}

// The modal entry is kept by name in a service of the world, so a shop destroyed while open has to
// take it down itself. The service may be absent here, hence the lookup that can give null.
void Shop::OnDestroy() {
    if (platform::ModalWindows* modals = world().FindService<platform::ModalWindows>())
        modals->SetUp(kModalName, false);
}

void Shop::MakeCells() {
    const ShopSettings* shop = Settings();
    platform::GameObject* parent = grid.Get();
    platform::Scene* scene = gameObject().scene();
    // Cells already made end the call too, so a second run cannot double the grid.
    if (shop == nullptr || parent == nullptr || scene == nullptr || !cells_.empty())
        return;
    const int count = static_cast<int>(shop->Skins.size());
    // At least one column: 0 would divide by zero in the next line.
    const int perRow = std::max(columns, 1);
    // Rounded up, so a part-filled last row counts: 7 skins in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (count + perRow - 1) / perRow;
    for (int i = 0; i < count; ++i) {
        const HeroSkin& skin = shop->Skins[static_cast<std::size_t>(i)];
        platform::GameObject& cell = scene->CreateObject("Skin " + skin.Name, parent);
        cell.layer = parent->layer;
        auto& button = cell.AddComponent<platform::Button>();
        // The button is 16 smaller than its cell each way, which leaves the gap between
        // neighbours: a 300 x 150 cell holds a 284 x 134 button.
        button.rect.size = cellSize - platform::Vector2(16, 16);
        const int column = i % perRow, row = i / perRow;
        // Centres the full grid on the parent, first row on top. With 3 columns of 300 the x are
        // -300, 0 and 300; with 3 rows of 150 the y are 150, 0 and -150. A short last row still
        // fills from the left.
        button.rect.position = {
            (static_cast<float>(column) - static_cast<float>(perRow - 1) * 0.5f) * cellSize.x,
            (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * cellSize.y};
        // Holds a reference that can turn empty and a copy of the name, so a press does nothing
        // once the shop is gone and does not depend on the loop's `skin`.
        button.AddListener([self = platform::Ref<Shop>(this), name = skin.Name] {
            if (Shop* s = self.Get())
                s->Choose(name);
        });
        cells_.push_back(&button);
    }
}

// Each opening goes back to the worn skin, dropping what was looked at last time. Refresh is
// needed because the coins may have changed while the window was closed, and Update does not
// redraw them.
void Shop::Open() {
    if (platform::GameObject* shown = window.Get())
        shown->SetActive(true);
    world().Service<platform::ModalWindows>().SetUp(kModalName, true);
    if (const HeroSkin* worn = Worn())
        chosen_ = worn->Name;
    Refresh();
}

void Shop::Close() {
    if (platform::GameObject* shown = window.Get())
        shown->SetActive(false);
    world().Service<platform::ModalWindows>().SetUp(kModalName, false);
}

// Asks the window object instead of keeping a flag, so a window hidden through one of its parents
// counts as closed too.
bool Shop::IsOpen() const {
    const platform::GameObject* shown = window.Get();
    return shown != nullptr && shown->activeInHierarchy();
}

// An unknown name leaves the earlier choice standing.
void Shop::Choose(const std::string& skinName) {
    if (Settings() != nullptr && Settings()->Find(skinName) != nullptr)
        chosen_ = skinName;
    Refresh();
}

// Callers must have checked the balance and redraw afterwards. The price is passed in because a
// surprise costs the same whatever skin it draws, so `skin.Price` would be wrong for it.
void Shop::Unlock(const HeroSkin& skin, bool surprise, int price) {
    PlayerData& player = PlayerData::Instance();
    // The skin first, then the coins: a crash between the two leaves the player the skin rather
    // than taking coins for nothing.
    if (!player.Owns(skin.Name))
        player.UnlockSkin(skin.Name);
    player.SetCoins(player.Coins() - price);
    analytics::GameAnalytics::Instance().SkinUnlock(
        skin.HeadOnly() ? analytics::SkinType::head : analytics::SkinType::fullbody, skin.Name,
        surprise ? analytics::UnlockType::random_coins : analytics::UnlockType::coins);
    chosen_ = skin.Name;
}

void Shop::OnBuyClick() {
    const HeroSkin* skin = Settings() != nullptr ? Settings()->Find(chosen_) : nullptr;
    // The same conditions Refresh enables the button by, tested on the balance of this moment.
    // Exactly the price is enough.
    if (skin == nullptr || Owns(*skin) || PlayerData::Instance().Coins() < skin->Price)
        return;
    Unlock(*skin, false, skin->Price);
    Refresh();
}

void Shop::OnWearClick() {
    const HeroSkin* skin = Settings() != nullptr ? Settings()->Find(chosen_) : nullptr;
    if (skin == nullptr || !Owns(*skin))
        return;
    // Stored before the event is raised, so a listener that asks for the worn skin finds the new
    // one.
    PlayerData::Instance().SetCurrentSkin(skin->Name);
    platform::EventChannel<SkinWorn>::Of(world()).Raise({skin->Name});
    Refresh();
}

void Shop::OnSurpriseClick() {
    const ShopSettings* shop = Settings();
    if (shop == nullptr || PlayerData::Instance().Coins() < shop->Coins.SurprisePrice)
        return;
    std::vector<const HeroSkin*> left;
    for (const HeroSkin& skin : shop->Skins) {
        if (!Owns(skin))
            left.push_back(&skin);
    }
    // Besides having nothing to sell, an empty list would make the modulo below divide by zero.
    if (left.empty())
        return;
    // The same progress draws the same skin (a replayed session buys what it bought), yet the
    // draw moves on with every level started and every coin spent.
    const std::uint32_t seed = static_cast<std::uint32_t>(PlayerData::Instance().LevelCount()) * 2654435761u ^
                               static_cast<std::uint32_t>(PlayerData::Instance().Coins()) * 40503u;
    // The unsigned seed wraps on overflow and the remainder picks the skin: a seed of 17 with 5
    // skins left takes index 2. Prices play no part in the draw.
    Unlock(*left[seed % left.size()], true, shop->Coins.SurprisePrice);
    Refresh();
}

void Shop::OnCloseClick() {
    Close();
}

void Shop::Update() {
    if (!IsOpen())
        return;
    // Grows only while the window is open, so the hero resumes at the angle it was left at. A full
    // turn takes about 6.28 / 1.4 = 4.5 seconds.
    turned_ += kTurnPerSecond * platform::Time::deltaTime();
    // A hero turning on the spot: the shield on its left arm and the sword on its right swing
    // round the body, each hidden while the body stands between it and the eye.
    const float across = std::cos(turned_), towards = std::sin(turned_);
    // At angle 0 the shield is at x -70 and 30 wide; a quarter turn on it is in the middle, 90
    // wide, and the sword is hidden. Between -0.35 and 0.35 both show. The alpha test keeps a skin
    // without a shield from getting one back each frame.
    if (platform::Image* shield = previewShield.Get()) {
        shield->rect.position.x = -70.0f * across;
        shield->rect.size.x = 30.0f + 60.0f * std::abs(towards);
        shield->gameObject().SetActive(towards > -0.35f && shield->color.a > 0);
    }
    if (platform::Image* sword = previewSword.Get()) {
        sword->rect.position.x = 95.0f * across;
        sword->gameObject().SetActive(towards < 0.35f);
    }
    if (platform::Image* body = previewBody.Get())
        body->rect.size.x = 130.0f + 20.0f * std::abs(towards);
}

void Shop::Refresh() {
    const ShopSettings* shop = Settings();
    if (shop == nullptr)
        return;
    const int coins = PlayerData::Instance().Coins();
    const HeroSkin* worn = Worn();
    // Bounded by both lists, as the cells were counted when they were made and the skins are
    // counted now.
    for (std::size_t i = 0; i < cells_.size() && i < shop->Skins.size(); ++i) {
        platform::Button* cell = cells_[i].Get();
        if (cell == nullptr)
            continue;
        const HeroSkin& skin = shop->Skins[i];
        const bool owned = Owns(skin);
        // Worn is tested before owned, since a worn skin is normally both. The test compares
        // addresses, so Worn() must point into this same list.
        const std::string state = &skin == worn ? "worn" : owned ? "owned" : std::to_string(skin.Price);
        cell->label = (skin.Name == chosen_ ? "> " : "") + skin.Name + "\n" + state;
        // Grey means out of reach: an owned skin keeps its colour however few coins are left.
        cell->color = owned || coins >= skin.Price ? CellColor(skin) : kGreyed;
    }
    if (platform::TextLabel* label = coinsLabel.Get())
        label->text = std::to_string(coins) + " coins";
    if (platform::TextLabel* label = hudCoinsLabel.Get())
        label->text = std::to_string(coins);
    const HeroSkin* chosen = shop->Find(chosen_);
    if (chosen == nullptr)
        return;
    const bool owned = Owns(*chosen);
    const bool affordable = coins >= chosen->Price;
    if (platform::TextLabel* label = chosenLabel.Get()) {
        label->text = chosen->Name + (chosen == worn ? "  (worn)"
                                      : owned        ? "  (owned)"
                                                     : "  " + std::to_string(chosen->Price) + " coins");
    }
    if (platform::Button* buy = buyButton.Get()) {
        buy->interactable = !owned && affordable;
        buy->label = owned ? "Owned" : "Buy  " + std::to_string(chosen->Price);
        buy->color = buy->interactable ? kBuy : kGreyed;
    }
    if (platform::Button* wear = wearButton.Get()) {
        // The worn skin cannot be worn again, which spares a needless store and event.
        wear->interactable = owned && chosen != worn;
        wear->label = chosen == worn ? "Worn" : "Wear";
        wear->color = wear->interactable ? platform::Color{0.3f, 0.7f, 1, 1} : kGreyed;
    }
    if (platform::Button* surprise = surpriseButton.Get()) {
        bool anyLeft = false;
        for (const HeroSkin& skin : shop->Skins)
            anyLeft = anyLeft || !Owns(skin);
        surprise->interactable = anyLeft && coins >= shop->Coins.SurprisePrice;
        surprise->label = "Surprise me  " + std::to_string(shop->Coins.SurprisePrice);
        surprise->color = surprise->interactable ? platform::Color{0.85f, 0.55f, 0.95f, 1} : kGreyed;
    }
    // The hero shows the chosen skin; a skin of the head only keeps the usual body.
    const HeroSkin* body = chosen->HeadOnly() && shop->Default() != nullptr ? shop->Default() : chosen;
    if (platform::Image* image = previewBody.Get())
        image->color = body->Body;
    if (platform::Image* image = previewHelmet.Get()) {
        image->color = chosen->Helmet;
        // A helmet shape other than the two named here gets the 130 x 80 size.
        image->rect.size = chosen->HelmetShape == "pot"      ? platform::Vector2(150, 60)
                           : chosen->HelmetShape == "square" ? platform::Vector2(120, 100)
                                                             : platform::Vector2(130, 80);
    }
    if (platform::Image* image = previewShield.Get()) {
        // No shield is marked by a clear colour and not by hiding the object, because Update sets
        // the object's visibility anew each frame and reads this alpha to do so.
        image->color = body->ShieldShape == "none" ? platform::Color{0, 0, 0, 0} : body->Shield;
        // Only the height is set here; the width belongs to the turning in Update.
        image->rect.size.y = body->ShieldShape == "square" ? 100.0f : 124.0f;
    }
    // The crest goes with the helmet, so it follows the chosen skin even when the body shown is
    // the default one.
    if (platform::Image* image = previewCrest.Get())
        image->gameObject().SetActive(chosen->Crest);
}
