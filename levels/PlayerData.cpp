/*
 * Reads and writes the player's progress straight through the preference store, one key per
 * property, with a default for a key that is not stored. The win, loss and unlock methods are
 * built on those accessors, so they keep no copy that could go stale. The list of skins is one
 * comma-separated string, split on reading and joined again on unlocking.
 */
#include "levels/PlayerData.h"

#include <algorithm>
#include <limits>

#include "platform/prefs/Prefs.h"

namespace {

// These strings are the keys of the saved progress: with a changed spelling, the stored value is
// no longer found and the default is read.
constexpr const char* LEVEL_KEY = "Level";
constexpr const char* COINS_KEY = "Coins";
constexpr const char* LOSE_STRICK_KEY = "LoseStrick";
constexpr const char* CURRENT_SKIN_KEY = "CurrentSkin";
constexpr const char* LEVEL_COUNT_KEY = "LevelCount";

platform::PrefsStore& Store() {
    return platform::Prefs::Instance();
}

}  // namespace

std::unique_ptr<PlayerData> PlayerData::instance;

PlayerData& PlayerData::Instance() {
    if (!instance)
        instance.reset(new PlayerData());
    return *instance;
}

int PlayerData::CurrentLevel() const {
    // Level numbers start at 1: a stored 0 or less is damage, read as the first level.
    return Store().GetInt(LEVEL_KEY, 1, 1);
}
void PlayerData::SetCurrentLevel(int value) {
    Store().SetInt(LEVEL_KEY, value);
}

int PlayerData::Coins() const {
    return Store().GetInt(COINS_KEY, 0);
}
void PlayerData::SetCoins(int value) {
    Store().SetInt(COINS_KEY, value);
}

int PlayerData::LoseStrick() const {
    return Store().GetInt(LOSE_STRICK_KEY, 0);
}
void PlayerData::SetLoseStrick(int value) {
    Store().SetInt(LOSE_STRICK_KEY, value);
}

std::string PlayerData::CurrentSkin() const {
    return Store().GetString(CURRENT_SKIN_KEY, "");
}
void PlayerData::SetCurrentSkin(const std::string& value) {
    Store().SetString(CURRENT_SKIN_KEY, value);
}
bool PlayerData::HaveSkin() const {
    return !CurrentSkin().empty();
}

int PlayerData::LevelCount() const {
    return Store().GetInt(LEVEL_COUNT_KEY, 1, 1);
}
void PlayerData::SetLevelCount(int value) {
    Store().SetInt(LEVEL_COUNT_KEY, value);
}

void PlayerData::RecordWin(int nextLevel, int coinBalance) {
    SetCoins(coinBalance);
    SetLoseStrick(0);
    SetCurrentLevel(nextLevel);
}

// Only computes the balance; RecordWin stores it. A negative amount counts as 0. The sum is made
// in long long so it cannot overflow: 2147483640 plus 10 is cut to 2147483647.
int PlayerData::CoinsAfterEarning(int coins) const {
    const long long sum = static_cast<long long>(Coins()) + std::max(coins, 0);
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

int PlayerData::RecordLoss() {
    // At the largest int the streak stays where it is, since adding one would overflow.
    const int streak = LoseStrick() < std::numeric_limits<int>::max() ? LoseStrick() + 1 : LoseStrick();
    SetLoseStrick(streak);
    return streak;
}

bool PlayerData::Owns(const std::string& skinName) const {
    const std::vector<std::string> owned = UnlockedSkins();
    return std::find(owned.begin(), owned.end(), skinName) != owned.end();
}

std::vector<std::string> PlayerData::UnlockedSkins() const {
    const std::string stored = Store().GetString(UNLOCKED_SKINS_KEY, "");
    std::vector<std::string> names;
    std::string::size_type start = 0;
    for (;;) {
        const auto comma = stored.find(',', start);
        // For the last piece comma is npos, and the count is then large enough for substr to take
        // the rest of the string.
        names.push_back(stored.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return names;
}

// A first unlock of "Red" with nothing stored writes ",Red", as the empty list reads as one empty
// name. The name must hold no comma, or it would be read back as two.
void PlayerData::UnlockSkin(const std::string& skinName) {
    std::string joined;
    for (const auto& name : UnlockedSkins()) {
        joined += name;
        joined += ',';
    }
    joined += skinName;
    Store().SetString(UNLOCKED_SKINS_KEY, joined);
}
