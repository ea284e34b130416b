#pragma once
// Dresses the heroes in the skin the player wears (ShopSettings::Worn): body, helmet and shield
// colours and shapes, the crest. Done when a level's units are in play and again for a freed
// hostage, which puts the heroes' body back on when it joins. The free skin is the templates' own
// look and changes nothing. A skin put on in the shop dresses the heroes on the field at once
// (going back to the free skin shows from the next level on). Enemies never change. Only looks
// are touched (materials' colours, meshes, shown parts), nothing a battle reads.

#include "levels/ShopSettings.h"
#include "platform/core/Component.h"
#include "units/BattleEvents.h"

class Character;

namespace effects {

class HeroSkins final : public platform::Component {
    SKYHAND_COMPONENT(HeroSkins)

public:
    void Fields(platform::Archive&) override {}
    void OnCreate() override;
    void OnDestroy() override;

    // Dresses one hero (a no-op for an enemy).
    static void Dress(Character& hero, const HeroSkin& skin);

private:
    void DressAll();
    void ListenForWear();

    BattleEvents::ListenerId listener_ = 0;
    platform::EventChannel<SkinWorn>::ListenerId wornListener_ = 0;
};

}  // namespace effects
