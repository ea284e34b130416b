#pragma once
// A small battlefield for unit tests: flat ground with a navmesh, and units assembled in code
// the way the unit templates assemble them, with simple Idle and Attack controllers that only
// record what happens to them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
#include "tests/support/TestContext.h"
#include "tests/support/UnitKit.h"
#include "units/Character.h"
#include "units/CharacterNavigator.h"
#include "units/UnitSettings.h"

namespace unit_test {

using namespace platform;

class RecordingIdle final : public BaseIdleStateController {
    SKYHAND_COMPONENT(RecordingIdle)

public:
    int entered = 0;
    int exited = 0;
    void OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase> data) override {
        BaseIdleStateController::OnEntered(std::move(data));
        ++entered;
    }
    std::shared_ptr<Tessark::StateMachine::ExitDataBase> OnExited() override {
        BaseIdleStateController::OnExited();
        ++exited;
        return std::make_shared<ExitData>(target);
    }
};

class RecordingAttack final : public BaseAttackStateController {
    SKYHAND_COMPONENT(RecordingAttack)

public:
    int entered = 0;
    void OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase>) override { ++entered; }
    std::shared_ptr<Tessark::StateMachine::ExitDataBase> OnExited() override { return nullptr; }
};

struct UnitFixture : ::testing::Test, test_support::TestContext {
    Scene& scene = world.CreateScene("Battlefield");

    void SetUp() override {
        unit_kit::PrepareBattlefield(scene, [](GameSettings& settings) {
            settings.GeneralSettings.DeathColor = Color{0.3f, 0.3f, 0.3f, 1};
            settings.GeneralSettings.DeathColorTime = 1.5f;
        });
        scene.CreateObject("surface").AddComponent<NavigationSurface>().BuildNavMesh();
    }

    // A unit as the templates make it: body renderer, outline, animator, agent, navigator, a
    // pickable collider on a child "Raycast" object and the two recording controllers.
    Character& MakeUnit(const std::string& name, Vector3 position, bool enemy = false) {
        const unit_kit::UnitParts parts = unit_kit::AddUnitParts(scene, name, position);
        auto& idle = parts.object.AddComponent<RecordingIdle>();
        auto& attack = parts.object.AddComponent<RecordingAttack>();
        parts.body.material().SetColor("_BaseColor", Color{0.2f, 0.4f, 1, 1});
        return unit_kit::AddCharacter(parts, idle, attack, enemy);
    }

    void TearDown() override { unit_kit::ForgetBattlefieldSettings(); }

    static RecordingIdle& Idle(Character& unit) { return *static_cast<RecordingIdle*>(unit.idleState.Get()); }
};

}  // namespace unit_test
