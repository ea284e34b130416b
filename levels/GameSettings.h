#pragma once
// The game's tuning asset: the level catalogue and the general, hostage and regeneration
// records. One ships in the built-in resources.

#include <string_view>

#include "levels/AssetReference.h"
#include "levels/LevelsSettings.h"
#include "levels/SettingsRecords.h"
#include "levels/SingletonAsset.h"
#include "platform/core/Archive.h"

class GameSettings : public SingletonAsset<GameSettings> {
public:
    static constexpr std::string_view kAssetType = "GameSettings";

    // Field names are the type names, as designers see them; the types are spelled with :: here.
    AssetReference<::LevelsSettings> LevelsSettings;
    ::HostageSettings HostageSettings;
    ::RestoreSettings RestoreSettings;
    ::GeneralSettings GeneralSettings;

    void Fields(platform::Archive& ar) {
        ar("LevelsSettings", LevelsSettings.path);
        ar("HostageSettings", HostageSettings);
        ar("RestoreSettings", RestoreSettings);
        ar("GeneralSettings", GeneralSettings);
    }
};
