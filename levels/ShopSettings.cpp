/*
 * Prices wins, finds which skin the heroes wear, and checks the shop's data file. Ownership and
 * the worn skin come from PlayerData by name, so the shop's list and the stored progress meet only
 * through skin names. CheckObject works on the raw JSON, where each problem can be reported at its
 * position in the file, and enforces what the other methods build on: distinct names without
 * commas and at least one free skin.
 */
#include "levels/ShopSettings.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

#include "levels/PlayerData.h"
#include "platform/json/AssetError.h"

namespace {

constexpr std::size_t kLeastSkins = 8;

[[noreturn]] void Refuse(const std::string& file, const platform::json::Value& at, const std::string& field,
                         const std::string& problem) {
    throw platform::AssetError(file, at.position(), field, problem);
}

// Null both for a missing field and for one that is not a number, so callers check ranges only on
// real numbers.
const platform::json::Value* NumberField(const platform::json::Value& object, std::string_view name) {
    const platform::json::Value* value = object.Find(name);
    return value != nullptr && value->IsNumber() ? value : nullptr;
}

void RequireOneOf(const platform::json::Value& skin, std::string_view name,
                  std::initializer_list<std::string_view> allowed, const std::string& file,
                  const std::string& field) {
    const platform::json::Value* value = skin.Find(name);
    if (value == nullptr || !value->IsString())
        return;  // the reader's own error (or the default)
    for (std::string_view choice : allowed) {
        if (value->AsString() == choice)
            return;
    }
    std::string list;
    for (std::string_view choice : allowed)
        list += (list.empty() ? "" : ", ") + std::string(choice);
    Refuse(file, *value, field + "." + std::string(name),
           "'" + value->AsString() + "' is not one of " + list);
}

}  // namespace

// With Base 10, PerLevel 2, PerHeroStanding 3 and FirstClearFactor 1.5, winning level 5 with 4
// heroes standing makes 10 + 10 + 12 = 32: 48 coins in loop 1, 32 from loop 2 on. Loop 0 is paid
// like loop 1. A level below 1 counts as 1, and a negative hero count as 0.
int CoinRules::ForWin(int level, int loop, int heroesStanding) const {
    const long long plain = static_cast<long long>(Base) +
                            static_cast<long long>(PerLevel) * std::max(level, 1) +
                            static_cast<long long>(PerHeroStanding) * std::max(heroesStanding, 0);
    const double paid = loop <= 1 ? std::round(plain * static_cast<double>(FirstClearFactor)) : plain;
    // The limits are applied while the value is still a double, so a huge result is cut to
    // 1,000,000 before the cast to int.
    return static_cast<int>(std::clamp(paid, 0.0, 1'000'000.0));
}

const HeroSkin* ShopSettings::Find(std::string_view name) const {
    for (const HeroSkin& skin : Skins) {
        if (skin.Name == name)
            return &skin;
    }
    return nullptr;
}

// The first free skin in list order, so reordering the list can change what a player without a
// valid choice wears. Null only when the list is empty.
const HeroSkin* ShopSettings::Default() const {
    for (const HeroSkin& skin : Skins) {
        if (skin.Free())
            return &skin;
    }
    return Skins.empty() ? nullptr : &Skins.front();
}

bool ShopSettings::Owns(const HeroSkin& skin) {
    return skin.Free() || PlayerData::Instance().Owns(skin.Name);
}

// A stored name counts only while the shop still lists that skin and the player owns it; otherwise
// the default is worn. The result points into the shop's own list, so it must not be kept beyond
// the shop or a change to that list. Null without a shop or without skins.
const HeroSkin* ShopSettings::Worn() {
    const ShopSettings* shop = Instance();
    if (shop == nullptr)
        return nullptr;
    const HeroSkin* stored = shop->Find(PlayerData::Instance().CurrentSkin());
    return stored != nullptr && Owns(*stored) ? stored : shop->Default();
}

void ShopSettings::CheckObject(const platform::json::Value& object, const std::string& file) {
    const platform::json::Value* skins = object.Find("Skins");
    if (skins == nullptr || skins->Items().size() < kLeastSkins) {
        // With no list to point at, the error is placed at the whole object.
        Refuse(file, skins != nullptr ? *skins : object, "ShopSettings.Skins",
               "the shop needs at least " + std::to_string(kLeastSkins) + " skins");
    }
    std::set<std::string> names;
    bool free = false;
    for (std::size_t i = 0; i < skins->Items().size(); ++i) {
        const platform::json::Value& skin = skins->Items()[i];
        const std::string field = "ShopSettings.Skins[" + std::to_string(i) + "]";
        const platform::json::Value* name = skin.Find("Name");
        if (name == nullptr || !name->IsString() || name->AsString().empty())
            Refuse(file, name != nullptr ? *name : skin, field + ".Name", "a skin needs a name");
        if (name->AsString().find(',') != std::string::npos)
            Refuse(file, *name, field + ".Name",
                   "a skin's name cannot hold ',' (the stored list is split at it)");
        // insert reports false for a name already in the set. Names must differ because Find stops
        // at the first match and ownership is stored by name alone.
        if (!names.insert(name->AsString()).second)
            Refuse(file, *name, field + ".Name", "'" + name->AsString() + "' names two skins");
        // A price that is present but not a number passes through both branches: it is not refused
        // here, and it does not count as free either.
        if (const platform::json::Value* price = NumberField(skin, "Price")) {
            if (price->AsDouble() < 0)
                Refuse(file, *price, field + ".Price", "a price cannot be below 0");
            free = free || price->AsDouble() == 0;
        } else if (skin.Find("Price") == nullptr) {
            free = true;  // the default price is 0
        }
        RequireOneOf(skin, "Covers", {"fullbody", "head"}, file, field);
        RequireOneOf(skin, "HelmetShape", {"round", "pot", "square"}, file, field);
        RequireOneOf(skin, "ShieldShape", {"round", "square", "none"}, file, field);
    }
    if (!free)
        Refuse(file, *skins, "ShopSettings.Skins",
               "one skin must be free (price 0): the one every player starts with");
    // The coin rules are optional: a missing block or rule is skipped, and only numbers that are
    // negative or not finite are refused.
    if (const platform::json::Value* coins = object.Find("Coins")) {
        for (std::string_view rule :
             {"Base", "PerLevel", "PerHeroStanding", "FirstClearFactor", "SurprisePrice"}) {
            const platform::json::Value* value = NumberField(*coins, rule);
            if (value != nullptr && (value->AsDouble() < 0 || !std::isfinite(value->AsDouble())))
                Refuse(file, *value, "ShopSettings.Coins." + std::string(rule), "must be 0 or more");
        }
    }
}
