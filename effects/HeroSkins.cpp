/*
 * Puts the worn skin on heroes by changing parts they already have: colours, meshes, scales and
 * whether a part is active. The first step's start and a change of skin go through DressAll, while
 * a freed hostage is dressed alone, because DressAll passes hostages over. Both paths end in
 * Dress, and both subscriptions last from OnCreate to OnDestroy.
 */
#include "effects/HeroSkins.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "units/Character.h"
#include "units/UnitState.h"

namespace effects {
namespace {

constexpr std::string_view kBaseColor = "_BaseColor";

// Null when the hero has no part at that path; callers then leave that piece out, so units with
// different parts can share one Dress.
platform::GameObject* Part(Character& hero, std::string_view path) {
    platform::Transform* part = hero.gameObject().transform().Find(path);
    return part != nullptr ? &part->gameObject() : nullptr;
}

platform::MeshRenderer* Renderer(Character& hero, std::string_view path) {
    platform::GameObject* part = Part(hero, path);
    return part != nullptr ? part->GetComponent<platform::MeshRenderer>() : nullptr;
}

}  // namespace

void HeroSkins::OnCreate() {
    ListenForWear();
    listener_ =
        BattleEvents::Of(world()).Subscribe([self = platform::Ref<HeroSkins>(this)](const BattleEvent& e) {
            HeroSkins* skins = self.Get();
            if (skins == nullptr)
                return;
            // Steps count from 0, so this dresses the heroes at the first step and not again at
            // each later one.
            if (e.kind == BattleEventKind::StepStarted && e.step == 0) {
                skins->DressAll();
            } else if (e.kind == BattleEventKind::HostageFreed) {
                Character* freed = e.unit.Get();
                const HeroSkin* skin = ShopSettings::Worn();
                if (freed != nullptr && skin != nullptr)
                    Dress(*freed, *skin);
            }
        });
}

void HeroSkins::ListenForWear() {
    wornListener_ = platform::EventChannel<SkinWorn>::Of(world()).Subscribe(
        [self = platform::Ref<HeroSkins>(this)](const SkinWorn&) {
            if (HeroSkins* skins = self.Get())
                skins->DressAll();
        });
}

void HeroSkins::OnDestroy() {
    BattleEvents::Of(world()).Unsubscribe(listener_);
    platform::EventChannel<SkinWorn>::Of(world()).Unsubscribe(wornListener_);
}

void HeroSkins::DressAll() {
    const HeroSkin* skin = ShopSettings::Worn();
    // The free skin is the heroes' own look as the templates draw it, archers' included.
    if (skin == nullptr || skin == ShopSettings::Instance()->Default())
        return;
    for (Character* unit : world().FindObjectsOfType<Character>(true)) {
        // A hostage keeps its look until it is freed.
        if (!unit->IsEnemy() && unit->CurrentState() != UnitState::Hostage)
            Dress(*unit, *skin);
    }
}

void HeroSkins::Dress(Character& hero, const HeroSkin& skin) {
    // DressAll has already filtered out enemies, but the freed hostage's path comes here without
    // that check.
    if (hero.IsEnemy())
        return;
    // A head-only skin leaves body and shield as they are and changes just the helmet and crest
    // below.
    if (!skin.HeadOnly()) {
        if (platform::MeshRenderer* body = hero.MeshRenderer.Get())
            body->SetColor(kBaseColor, skin.Body);
        if (platform::MeshRenderer* shield = Renderer(hero, "Body/Shield")) {
            // Set in both directions, so a skin with a shield turns the part on just as "none"
            // turns it off. Any shape but "square" gets the cylinder, even while hidden.
            shield->gameObject().SetActive(skin.ShieldShape != "none");
            shield->mesh = skin.ShieldShape == "square" ? platform::PrimitiveMesh::Box
                                                        : platform::PrimitiveMesh::Cylinder;
            shield->SetColor(kBaseColor, skin.Shield);
        }
        if (platform::GameObject* boss = Part(hero, "Body/ShieldBoss"))
            boss->SetActive(skin.ShieldShape != "none");
    }
    if (platform::MeshRenderer* helmet = Renderer(hero, "Body/Helmet")) {
        helmet->SetColor(kBaseColor, skin.Helmet);
        // Each branch sets mesh and scale together, since the scale left by another helmet shape
        // would distort the new mesh. An unlisted shape name falls through to the sphere.
        platform::Transform& shape = helmet->transform();
        if (skin.HelmetShape == "pot") {
            helmet->mesh = platform::PrimitiveMesh::Cylinder;
            shape.SetLocalScale({1.0f, 0.32f, 1.0f});
        } else if (skin.HelmetShape == "square") {
            helmet->mesh = platform::PrimitiveMesh::Box;
            shape.SetLocalScale({0.8f, 0.46f, 0.8f});
        } else {
            helmet->mesh = platform::PrimitiveMesh::Sphere;
            shape.SetLocalScale({0.94f, 0.5f, 0.94f});
        }
    }
    if (platform::GameObject* crest = Part(hero, "Body/Crest"))
        crest->SetActive(skin.Crest);
}

}  // namespace effects
