#pragma once
// What a win pays and what the shop sells: the coin rules and the hero skins, one asset in the
// built-in resources (assets/Resources/Shop.asset). Enemies never change their looks.

#include <string>
#include <string_view>
#include <vector>

#include "levels/SingletonAsset.h"
#include "platform/core/Archive.h"
#include "platform/json/JsonValue.h"
#include "platform/math/Math.h"

// Coins for a won level: Base + PerLevel x the level's number + PerHeroStanding for every hero
// still standing; a first clear (the catalogue's first loop) is paid FirstClearFactor times that.
struct CoinRules {
    int Base = 10;
    int PerLevel = 2;
    int PerHeroStanding = 5;
    float FirstClearFactor = 2.0f;
    // Price of "surprise me": a random skin not yet owned, cheaper than choosing one.
    int SurprisePrice = 60;

    void Fields(platform::Archive& ar) {
        ar("Base", Base);
        ar("PerLevel", PerLevel);
        ar("PerHeroStanding", PerHeroStanding);
        ar("FirstClearFactor", FirstClearFactor);
        ar("SurprisePrice", SurprisePrice);
    }
    // The coins a win of level `level` in loop `loop` pays with `heroesStanding` heroes up.
    int ForWin(int level, int loop, int heroesStanding) const;
};

// How a hero wearing the skin is drawn: its body, helmet and shield colours and shapes, the
// crest, and the trail it leaves while carried. Covers says what the skin changes, as the
// analytics name it: "fullbody" (body and gear) or "head" (the helmet only: the body keeps its
// usual colour).
struct HeroSkin {
    std::string Name;
    int Price = 0;
    std::string Covers = "fullbody";
    platform::Color Body{0.2f, 0.45f, 0.95f, 1};
    platform::Color Helmet{0.8f, 0.85f, 0.9f, 1};
    platform::Color Shield{0.15f, 0.3f, 0.8f, 1};
    std::string HelmetShape = "round";  // round, pot, square
    std::string ShieldShape = "round";  // round, square, none
    bool Crest = true;
    platform::Color Trail{1, 1, 1, 0.6f};

    void Fields(platform::Archive& ar) {
        ar("Name", Name);
        ar("Price", Price);
        ar("Covers", Covers);
        ar("Body", Body);
        ar("Helmet", Helmet);
        ar("Shield", Shield);
        ar("HelmetShape", HelmetShape);
        ar("ShieldShape", ShieldShape);
        ar("Crest", Crest);
        ar("Trail", Trail);
    }
    bool Free() const { return Price == 0; }
    bool HeadOnly() const { return Covers == "head"; }
};

// Raised into the world's EventChannel<SkinWorn> when the player puts another skin on, so the
// heroes on the field change at once.
struct SkinWorn {
    std::string name;
};

class ShopSettings : public SingletonAsset<ShopSettings> {
public:
    static constexpr std::string_view kAssetType = "ShopSettings";

    CoinRules Coins;
    std::vector<HeroSkin> Skins;

    void Fields(platform::Archive& ar) {
        ar("Coins", Coins);
        ar("Skins", Skins);
    }

    // The skin of that name, or nullptr.
    const HeroSkin* Find(std::string_view name) const;
    // The free skin every player owns and wears from the start (the first free one).
    const HeroSkin* Default() const;
    // Owned: free, or among the player's unlocked skins.
    static bool Owns(const HeroSkin& skin);
    // The skin the heroes wear: the player's stored one while it is sold and owned, else the free
    // one; nullptr without the shop's settings.
    static const HeroSkin* Worn();

    // What would go wrong in play, as an AssetError at its place in the file: fewer than 8 skins,
    // a skin without a name or with one used twice (or holding the "," the stored list splits
    // at), no free skin, a negative price, an unknown Covers or shape, coin rules that pay
    // nothing or less than nothing.
    static void CheckObject(const platform::json::Value& object, const std::string& file);
};
