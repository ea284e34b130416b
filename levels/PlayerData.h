#pragma once
// The player's progress: next level, level starts, coins, lose streak and skins.
//
// PlayerData keeps nothing of its own. Every property reads or writes one key of the preference
// store at the moment it is used, so every caller sees the same value and nothing has to be
// loaded at start-up or saved at shut-down.

#include <memory>
#include <string>
#include <vector>

class PlayerData {
public:
    // The single instance, created on the first call.
    static PlayerData& Instance();

    // 1-based number of the level to play next; only grows, never wrapped to the catalogue size.
    int CurrentLevel() const;
    void SetCurrentLevel(int value);

    int Coins() const;
    void SetCoins(int value);

    // Losses in a row.
    int LoseStrick() const;
    void SetLoseStrick(int value);

    // Name of the skin in use; empty for none.
    std::string CurrentSkin() const;
    void SetCurrentSkin(const std::string& value);
    bool HaveSkin() const;

    // The stored list split at every ",", empty pieces kept: nothing stored reads as one empty name.
    std::vector<std::string> UnlockedSkins() const;
    // Appends the name to the list as it is, even when it is already there.
    void UnlockSkin(const std::string& skinName);

    // A won level, stored at once: the new coin balance, the lose streak back to 0, and last the
    // next level, each committed as the level number always is. A write that fails can simply be
    // made again (nothing is added twice); a crash between the writes leaves the player the
    // coins and the level to play again, never the level without its coins.
    void RecordWin(int nextLevel, int coinBalance);
    // The balance after earning `coins`, never past the largest int.
    int CoinsAfterEarning(int coins) const;
    // A lost level: one more loss in a row. Returns the streak.
    int RecordLoss();

    // True when the skin of that name is among the unlocked ones.
    bool Owns(const std::string& skinName) const;

    // 1-based number of the next level start, retries included.
    int LevelCount() const;
    void SetLevelCount(int value);

    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

private:
    PlayerData() = default;

    static constexpr const char* UNLOCKED_SKINS_KEY = "UnlockedSkins";
    static std::unique_ptr<PlayerData> instance;
};
