#pragma once
// A small battlefield for the behaviour tests: flat ground (40 x 40 around the origin) on the
// "Ground" layer, boxes added by each test, a navmesh built when the test asks, and units
// assembled in code the way the unit templates assemble them, with the real controllers. Every
// unit made joins the roster of units in play, in the order made.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "behaviours/HostageStateController.h"
#include "behaviours/MovingStateController.h"
#include "behaviours/RegisterBehaviours.h"
#include "levels/GameSettings.h"
#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/log/CaptureLogSink.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "platform/navigation/components/NavigationSurface.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "tests/support/TestContext.h"
#include "tests/support/UnitKit.h"
#include "units/BattleEvents.h"
#include "units/Character.h"
#include "units/CharacterNavigator.h"
#include "units/UnitRoster.h"

namespace behaviour_test {

using namespace platform;

enum class Search { Melee, Range };
enum class Strike { Melee, Range, Kamikaze };

struct UnitSpec {
    bool enemy = false;
    Search search = Search::Melee;
    Strike strike = Strike::Melee;
};

inline constexpr UnitSpec kMeleeHero{false, Search::Melee, Strike::Melee};
inline constexpr UnitSpec kMeleeEnemy{true, Search::Melee, Strike::Melee};
inline constexpr UnitSpec kArcherHero{false, Search::Range, Strike::Range};
inline constexpr UnitSpec kArcherEnemy{true, Search::Range, Strike::Range};
inline constexpr UnitSpec kKamikazeEnemy{true, Search::Melee, Strike::Kamikaze};

inline constexpr const char* kHostageMaterial = "Assets/Materials/Hostage.mat";
inline constexpr const char* kHeroMaterial = "Assets/Materials/Hero.mat";

struct BehaviourFixture : ::testing::Test, test_support::TestContext {
    Scene& scene = world.CreateScene("Battlefield");

    void SetUp() override {
        unit_kit::PrepareBattlefield(scene, [](GameSettings& settings) {
            settings.HostageSettings.ResqueRange = 3;
            settings.HostageSettings.Material = kHostageMaterial;
            settings.GeneralSettings.DeathColorTime = 0.5f;
        });
        InstallBehaviourFactories();
    }
    void TearDown() override { unit_kit::ForgetBattlefieldSettings(); }

    // A box collider; on "Ground" by default (walkable ground, and it blocks a shooter's sight).
    GameObject& AddBox(const std::string& name, Vector3 center, Vector3 size, const char* layer = "Ground") {
        return unit_kit::AddBox(scene, name, center, size, layer);
    }
    // Walls are boxes on "Obstacle": they shape the navmesh but do not block sight.
    GameObject& AddWall(const std::string& name, Vector3 center, Vector3 size) {
        return AddBox(name, center, size, "Obstacle");
    }
    void BuildNavMesh() { scene.CreateObject("surface").AddComponent<NavigationSurface>().BuildNavMesh(); }

    // A unit as the templates make it: agent, animator, navigator, the chosen idle and attack
    // controllers, a body renderer, a pickable collider, a hit point and a launch point 1 up, and
    // for shooters and bombers the hidden bullet or explosion template.
    Character& MakeUnit(const std::string& name, Vector3 position, UnitSpec spec = kMeleeHero) {
        const unit_kit::UnitParts parts = unit_kit::AddUnitParts(scene, name, position);
        GameObject& o = parts.object;
        BaseIdleStateController* idle = nullptr;
        if (spec.search == Search::Melee) {
            idle = &o.AddComponent<MeleeIdleStateController>();
        } else {
            idle = &o.AddComponent<RangeIdleStateController>();
        }
        BaseAttackStateController* attack = nullptr;
        switch (spec.strike) {
            case Strike::Melee:
                attack = &o.AddComponent<MeleeAttackStateController>();
                break;
            case Strike::Range: {
                auto& range = o.AddComponent<RangeAttackStateController>();
                GameObject& arrow = scene.CreateObject("Arrow", &o);
                arrow.AddComponent<MeshRenderer>();
                range.bulletPrefab = &arrow.AddComponent<Bullet>();
                arrow.SetActive(false);
                attack = &range;
                break;
            }
            case Strike::Kamikaze: {
                auto& bomb = o.AddComponent<KamikadzeAttackState>();
                GameObject& boom = scene.CreateObject("Explosion", &o);
                boom.transform().SetLocalRotation(math::Euler({0, 90, 0}));
                boom.AddComponent<ParticleEffect>().playOnAwake = true;
                boom.SetActive(false);
                bomb.vfxPrefab = &boom;
                attack = &bomb;
                break;
            }
        }
        parts.body.SetMaterial(kHeroMaterial);
        GameObject& chest = scene.CreateObject("Chest", &o);
        chest.transform().SetLocalPosition({0, 1, 0});
        GameObject& launch = scene.CreateObject("Launch", &o);
        launch.transform().SetLocalPosition({0, 1, 0});

        Character& unit = unit_kit::AddCharacter(parts, *idle, *attack, spec.enemy);
        unit.DefaultMaterial = kHeroMaterial;
        unit.hitTarget = &chest.transform();
        unit.BulletLaunchPoint = &launch.transform();
        unit.detectRange = 30;
        unit.attackCountdown = 1;
        UnitRoster::Of(world).Characters.emplace_back(unit);
        return unit;
    }

    static Character* TargetOf(const Character& unit) {
        IAttackable* target = unit.CurrentTarget.Get();
        return target != nullptr ? dynamic_cast<Character*>(target) : nullptr;
    }
    template <class T>
    static T& Controller(Character& unit) {
        if constexpr (std::is_base_of_v<BaseIdleStateController, T>) {
            return *dynamic_cast<T*>(unit.idleState.Get());
        } else {
            return *dynamic_cast<T*>(unit.attackState.Get());
        }
    }
    bool IsRunning(RoutineHandle handle) { return world.routines().IsRunning(handle); }
    // Steps fixed frames until the condition holds; false when it did not within `frames`.
    template <class Condition>
    bool StepUntil(Condition condition, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (condition())
                return true;
            world.Step();
        }
        return condition();
    }
};

}  // namespace behaviour_test
