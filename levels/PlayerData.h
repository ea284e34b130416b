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

    // A won level, stored at once and as one write: the next level, the coins it paid added to
    // the balance (never past the largest int), and the lose streak back to 0. A crash leaves
    // either all of it stored or none. Returns the new balance.
    int RecordWin(int nextLevel, int coinsEarned);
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
