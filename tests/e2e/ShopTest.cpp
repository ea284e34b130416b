// Coins and the shop on the shipped assets: a win pays by the rules of the shop's settings and
// keeps it with the next level; the shop buys a skin once, wears it, greys what cannot be
// afforded, and every purchase sends "skin_unlock"; the heroes of the next level wear the skin.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/HeroSkins.h"
#include "levels/LevelHint.h"
#include "levels/PlayerData.h"
#include "levels/ShopSettings.h"
#include "platform/log/CaptureLogSink.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "tests/e2e/E2eGame.h"
#include "ui/ResultWindow.h"
#include "ui/Shop.h"

namespace e2e {
namespace {

using platform::CaptureLogSink;
using platform::ScopedLogSink;

std::vector<std::string> SkinUnlocks(const CaptureLogSink& log) {
    std::vector<std::string> found;
    for (const std::string& line : log.Lines()) {
        if (line.rfind("SendEvent: skin_unlock: ", 0) == 0)
            found.push_back(line.substr(24));
    }
    return found;
}

TEST(Coins, AWinPaysByTheRulesAndTheFirstClearPaysMore) {
    CoinRules rules;  // 10 + 2 a level + 5 a hero standing, doubled on the first clear
    EXPECT_EQ(rules.ForWin(3, 1, 2), 2 * (10 + 6 + 10));
    EXPECT_EQ(rules.ForWin(3, 2, 2), 10 + 6 + 10);
    EXPECT_GT(rules.ForWin(3, 1, 3), rules.ForWin(3, 1, 2)) << "every hero standing pays";
    EXPECT_EQ(rules.ForWin(1, 1, -4), 2 * (10 + 2)) << "no hero standing pays no share, never a negative";
}

TEST(Coins, AWinStoresItsCoinsWithTheNextLevelAndALossCountsTheStreak) {
    E2eGame game(1);
    PlayerData& player = PlayerData::Instance();
    player.SetLoseStrick(2);
    const app::LevelOutcome won = game.Play(WinningScript(1));
    ASSERT_TRUE(won.won);
    const int paid = ShopSettings::Instance()->Coins.ForWin(1, 1, won.heroesLeft);
    EXPECT_EQ(player.Coins(), paid);
    EXPECT_EQ(player.CurrentLevel(), 2);
    EXPECT_EQ(player.LoseStrick(), 0) << "a win ends the streak";

    // Level 6 is lost by a player who only waits: no coins, one more loss in a row.
    player.SetCurrentLevel(6);
    const app::LevelOutcome lost = game.Play(std::nullopt);
    ASSERT_FALSE(lost.won);
    EXPECT_EQ(player.Coins(), paid);
    EXPECT_EQ(player.LoseStrick(), 1);
}

TEST(Coins, TheResultWindowCountsTheRewardUpAndOffersATipAfterThreeLossesInARow) {
    E2eGame game(1);
    GameRoot& root = game.Start();
    ResultWindow& window = *root.resultWindow;
    window.SetReward(40, 140);
    window.ShowWin();
    EXPECT_EQ(window.ShownCoins(), 0);
    game.StepFrames(30);  // half the count-up
    EXPECT_GT(window.ShownCoins(), 0);
    EXPECT_LT(window.ShownCoins(), 40);
    game.StepFrames(40);
    EXPECT_EQ(window.ShownCoins(), 40);
    EXPECT_EQ(window.coinsLabel->text, "+40 coins");
    EXPECT_EQ(window.shopButton->label, "Shop  140");

    for (int losses : {2, 3}) {
        window.SetLoseStreak(losses);
        window.ShowLose();
        EXPECT_EQ(window.hintOffer->activeSelf(), losses >= ResultWindow::kHintAfterLosses) << losses;
    }
}

// After three losses in a row on a level with a hint, the tip is that level's idea and its button
// shows the hint again: the stored "shown" mark goes and the level starts over.
TEST(Coins, ThreeLossesInARowOfferTheLevelsOwnHintAgain) {
    E2eGame game(6);  // the hostage level, lost by a player who only waits
    PlayerData::Instance().SetLoseStrick(2);
    platform::Prefs::Instance().SetInt(LevelHint::ShownKey("hostage"), 1);
    GameRoot& root = game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return root.resultWindow->gameObject().activeSelf(); }, 90));
    ResultWindow& window = *root.resultWindow;
    ASSERT_TRUE(window.hintOffer->activeSelf());
    EXPECT_NE(window.tipLabel->text.find("hostage"), std::string::npos) << window.tipLabel->text;
    ASSERT_TRUE(window.hintButton->IsPressable());
    window.hintButton->Click();
    EXPECT_FALSE(platform::Prefs::Instance().HasKey(LevelHint::ShownKey("hostage")));
    EXPECT_TRUE(game.StepUntil(
        [&, old = platform::Ref<GameRoot>(&root)] { return !old && game.Root() != nullptr; }, 5))
        << "the level starts over";
}

class ShopFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = std::make_unique<E2eGame>(1);
        game_->Start();
        shop_ = game_->world().FindFirstObjectOfType<Shop>(true);
        ASSERT_NE(shop_, nullptr);
        game_->StepFrames(1);  // its cells are made when it starts
    }
    E2eGame& game() { return *game_; }
    Shop& shop() { return *shop_; }

    std::unique_ptr<E2eGame> game_;
    Shop* shop_ = nullptr;
};

TEST_F(ShopFixture, BuysASkinOnceWearsItAndSendsItsUnlock) {
    CaptureLogSink log;
    ScopedLogSink capture(log);
    PlayerData& player = PlayerData::Instance();
    player.SetCoins(100);
    shop().Open();
    EXPECT_TRUE(shop().IsOpen());
    EXPECT_EQ(shop().Chosen(), "Knight") << "the free skin is worn from the start";

    shop().Choose("Paladin");  // 80
    ASSERT_TRUE(shop().buyButton->interactable);
    shop().OnBuyClick();
    EXPECT_EQ(player.Coins(), 20);
    EXPECT_EQ(player.UnlockedSkins(), (std::vector<std::string>{"", "Paladin"})) << "the stored format kept";
    shop().OnBuyClick();  // owned: nothing more is taken or stored
    EXPECT_EQ(player.Coins(), 20);
    EXPECT_EQ(player.UnlockedSkins().size(), 2u);
    EXPECT_EQ(player.CurrentSkin(), "") << "bought, not yet worn";
    shop().OnWearClick();
    EXPECT_EQ(player.CurrentSkin(), "Paladin");
    EXPECT_EQ(ShopSettings::Worn()->Name, "Paladin");

    // Too dear now: greyed, and a press on Buy does nothing.
    shop().Choose("Jade");
    EXPECT_FALSE(shop().buyButton->interactable);
    shop().OnBuyClick();
    EXPECT_EQ(player.Coins(), 20);
    EXPECT_FALSE(player.Owns("Jade"));

    EXPECT_EQ(SkinUnlocks(log),
              (std::vector<std::string>{"skin_type fullbody;skin_name Paladin;unlock_type coins;"}));
    shop().OnCloseClick();
    EXPECT_FALSE(shop().IsOpen());
}

TEST_F(ShopFixture, SurpriseMeBuysASkinNotYetOwnedForLessAndAHeadSkinIsSentAsHead) {
    CaptureLogSink log;
    ScopedLogSink capture(log);
    PlayerData& player = PlayerData::Instance();
    const ShopSettings& settings = *ShopSettings::Instance();
    player.SetCoins(settings.Coins.SurprisePrice);
    shop().Open();
    shop().OnSurpriseClick();
    EXPECT_EQ(player.Coins(), 0);
    ASSERT_EQ(player.UnlockedSkins().size(), 2u);
    const HeroSkin* drawn = settings.Find(player.UnlockedSkins()[1]);
    ASSERT_NE(drawn, nullptr);
    EXPECT_FALSE(drawn->Free());
    const std::string type = drawn->HeadOnly() ? "head" : "fullbody";
    EXPECT_EQ(SkinUnlocks(log), (std::vector<std::string>{"skin_type " + type + ";skin_name " + drawn->Name +
                                                          ";unlock_type random_coins;"}));

    player.SetCoins(1000);
    shop().Choose("Sunhelm");
    shop().OnBuyClick();
    if (drawn->Name != "Sunhelm")
        EXPECT_EQ(SkinUnlocks(log).back(), "skin_type head;skin_name Sunhelm;unlock_type coins;");
}

TEST(HeroLooks, TheHeroesOfALevelWearTheSkinAndEnemiesNever) {
    E2eGame game(2);
    PlayerData::Instance().UnlockSkin("Ember");
    PlayerData::Instance().SetCurrentSkin("Ember");
    GameRoot& root = game.Start();
    game.StepFrames(2);  // the level's start is heard at the end of its frame
    const HeroSkin& ember = *ShopSettings::Instance()->Find("Ember");
    int heroes = 0;
    for (const platform::Ref<Character>& unit : root.Characters()) {
        const platform::Color body = unit->MeshRenderer->GetColor("_BaseColor");
        if (unit->IsEnemy()) {
            EXPECT_NE(body, ember.Body);
        } else {
            EXPECT_EQ(body, ember.Body);
            ++heroes;
        }
    }
    EXPECT_GT(heroes, 0);
}

TEST_F(ShopFixture, ASkinPutOnDuringALevelDressesTheHeroesOnTheFieldAtOnce) {
    PlayerData::Instance().SetCoins(1000);
    shop().Open();
    shop().Choose("Frostguard");
    shop().OnBuyClick();
    shop().OnWearClick();
    game().StepFrames(1);  // heard at the end of the frame
    const HeroSkin& frost = *ShopSettings::Instance()->Find("Frostguard");
    GameRoot& root = *game().Root();
    for (const platform::Ref<Character>& unit : root.Characters()) {
        if (!unit->IsEnemy())
            EXPECT_EQ(unit->MeshRenderer->GetColor("_BaseColor"), frost.Body);
    }
}

}  // namespace
}  // namespace e2e
