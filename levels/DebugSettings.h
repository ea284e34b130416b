#pragma once
// A development-time level override: with IsEnable set, a development run (--dev) plays the
// catalogue entry at Index (0-based) instead of the stored progress. Never honoured otherwise.

#include <string_view>

#include "levels/SingletonAsset.h"
#include "platform/core/Archive.h"

class DebugSettings : public SingletonAsset<DebugSettings> {
public:
    static constexpr std::string_view kAssetType = "DebugSettings";

    bool IsEnable = false;
    int Index = 0;

    void Fields(platform::Archive& ar) {
        ar("IsEnable", IsEnable);
        ar("Index", Index);
    }
};
