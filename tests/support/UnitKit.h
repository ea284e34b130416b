#pragma once
// Units assembled in code the way the unit templates assemble them, for the suites that test
// units, behaviours and the game flow on small battlefields of their own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "levels/GameSettings.h"

#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "units/Character.h"
#include "units/CharacterNavigator.h"
#include "units/UnitControllers.h"

namespace unit_kit {

// A box collider; on "Ground" by default (walkable ground, and it blocks a shooter's sight).
inline platform::GameObject& AddBox(platform::Scene& scene, const std::string& name, platform::Vector3 center,
                                    platform::Vector3 size, const char* layer = "Ground") {
    platform::GameObject& box = scene.CreateObject(name);
    box.layer = platform::physics::LayerIndex(layer);
    box.transform().SetPosition(center);
    box.AddComponent<platform::BoxCollider>().size = size;
    return box;
}

// The set-up the unit and behaviour suites share: the project's physics layers, game settings as
// `configure` makes them until ForgetBattlefieldSettings, and a 40 x 40 "ground" box whose top is
// at height 0. The navmesh is left to the suite (built at once, or after its walls are placed).
inline void PrepareBattlefield(platform::Scene& scene, std::function<void(GameSettings&)> configure) {
    platform::physics::LoadCurrentLayers("assets/layers.json");
    GameSettings::SetSource([configure = std::move(configure)] {
        auto settings = std::make_shared<GameSettings>();
        configure(*settings);
        return std::vector<std::shared_ptr<GameSettings>>{settings};
    });
    AddBox(scene, "ground", {0, -0.5f, 0}, {40, 1, 40});
}

inline void ForgetBattlefieldSettings() {
    GameSettings::SetSource({});
}

// What every unit template has before its kind is chosen.
struct UnitParts {
    platform::GameObject& object;
    platform::NavigationAgent& agent;
    platform::Animator& animator;
    CharacterNavigator& navigator;
    platform::MeshRenderer& body;  // on a child "Body", with an Outline beside it
    platform::GameObject& pick;    // child "Pick" on "Raycast": the hand picks the unit by it
};

// The unit's object at `position` with its agent, animator ("Speed", "Die", "Attack"),
// navigator, body and pickable collider. Add the idle and attack controllers next, then call
// AddCharacter.
inline UnitParts AddUnitParts(platform::Scene& scene, const std::string& name, platform::Vector3 position) {
    platform::GameObject& o = scene.CreateObject(name);
    o.transform().SetPosition(position);
    auto& agent = o.AddComponent<platform::NavigationAgent>();
    auto& animator = o.AddComponent<platform::Animator>();
    animator.floatParameters = {"Speed"};
    animator.triggerParameters = {"Die", "Attack"};
    auto& navigator = o.AddComponent<CharacterNavigator>();
    platform::GameObject& bodyObject = scene.CreateObject("Body", &o);
    auto& body = bodyObject.AddComponent<platform::MeshRenderer>();
    bodyObject.AddComponent<platform::Outline>();
    platform::GameObject& pick = scene.CreateObject("Pick", &o);
    pick.layer = platform::physics::LayerIndex("Raycast");
    auto& collider = pick.AddComponent<platform::BoxCollider>();
    collider.size = {1, 2, 1};
    collider.center = {0, 1, 0};
    return {o, agent, animator, navigator, body, pick};
}

// The Character wired to its parts and controllers: 100 health, attack range 2, its own
// transform as hit target and launch point until the caller says otherwise.
inline Character& AddCharacter(const UnitParts& parts, BaseIdleStateController& idle,
                               BaseAttackStateController& attack, bool enemy = false) {
    auto& unit = parts.object.AddComponent<Character>();
    unit.Agent = &parts.agent;
    unit.Animator = &parts.animator;
    unit.Navigator = &parts.navigator;
    unit.idleState = &idle;
    unit.attackState = &attack;
    unit.MeshRenderer = &parts.body;
    unit.hitTarget = &parts.object.transform();
    unit.BulletLaunchPoint = &parts.object.transform();
    unit.TEMP_ISENEMY = enemy;
    unit.maxHealth = 100;
    unit.attackRange = 2;
    parts.navigator.facade = &unit;
    return unit;
}

}  // namespace unit_kit
