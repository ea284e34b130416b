// The hand: who can be picked, where a carried hero hangs, and when it is put down.

#include <gtest/gtest.h>

#include "platform/render/ParticleEffect.h"
#include "tests/game/GameFixture.h"
#include "units/GOD.h"

namespace game_test {
namespace {

// A camera looking straight down on a 20 x 20 field (top at y = 0, z from -14 to 6), so the
// pointer's rays are easy to follow: up the screen is +z.
struct Hand : GameFixture {
    GOD* god = nullptr;
    Transform* aim = nullptr;
    ParticleEffect* vfx = nullptr;
    Camera* view = nullptr;

    Hand() {
        ground->SetActive(false);
        GameObject& field = levelScene.CreateObject("Field");
        field.layer = physics::LayerIndex("Ground");
        field.transform().SetPosition({0, -0.5f, -4});
        field.AddComponent<BoxCollider>().size = {20, 1, 20};
        surface->BuildNavMesh();

        GameObject& cameraObject = mainScene.CreateObject("Camera");
        cameraObject.transform().SetPosition({0, 20, -4});
        cameraObject.transform().SetEulerAngles({90, 0, 0});
        view = &cameraObject.AddComponent<Camera>();

        GameObject& aimObject = mainScene.CreateObject("Aim");
        aimObject.SetActive(false);
        aim = &aimObject.transform();
        GameObject& vfxObject = mainScene.CreateObject("PutDownVfx");
        vfxObject.SetActive(false);
        vfx = &vfxObject.AddComponent<ParticleEffect>();

        god = &mainScene.CreateObject("Hand").AddComponent<GOD>();
        god->flyingHeight = 1.5f;
        god->distanceFromPointerToTargetInPercent = 0.1f;
        god->aim = aim;
        god->putDownVfx = vfx;
    }

    Character& Hero(Vector3 at) {
        Character& unit = MakeUnit("hero", at);
        unit.Init();
        return unit;
    }
    static Vector2 PixelOf(Vector3 world) { return *Camera::MainWorldToScreen(world); }
    // The point of the ground plane that the ray through a pixel meets.
    Vector3 GroundUnder(Vector2 pixel) const {
        const physics::Ray ray = view->ScreenPointToRay(pixel);
        return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    }
    Vector2 CarryPixel(Vector2 pointerPixel) const {
        return pointerPixel + Vector2(0, god->distanceFromPointerToTargetInPercent * 1920);
    }
    bool AimShown() const { return aim->gameObject().activeSelf(); }
};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// --- picking -------------------------------------------------------------------------------------

enum class Kind { Hero, Enemy, WaitingHostage, FreedHostage, NeverWoken };
struct PickCase {
    Kind kind;
    bool picked;
    UnitState stateAfter;
};

class Picking : public Hand, public ::testing::WithParamInterface<PickCase> {};

TEST_P(Picking, OnlyHeroesAndFreedHostagesAreLifted) {
    const PickCase& c = GetParam();
    Character& unit = MakeUnit("unit", {0, 0, -6}, c.kind == Kind::Enemy,
                               c.kind == Kind::WaitingHostage || c.kind == Kind::FreedHostage);
    if (c.kind != Kind::NeverWoken)
        unit.Init();
    if (c.kind == Kind::FreedHostage)
        unit.Fire(UnitTrigger::HostageRemove);

    PointerDown(PixelOf({0, 1, -6}));
    world.Step();
    EXPECT_EQ(god->target.Get(), c.picked ? &unit : nullptr);
    EXPECT_EQ(AimShown(), c.picked);
    EXPECT_EQ(unit.CurrentState(), c.stateAfter);
}

INSTANTIATE_TEST_SUITE_P(Units, Picking,
                         ::testing::Values(PickCase{Kind::Hero, true, UnitState::Flying},
                                           PickCase{Kind::Enemy, false, UnitState::Idle},
                                           PickCase{Kind::WaitingHostage, false, UnitState::Hostage},
                                           PickCase{Kind::FreedHostage, true, UnitState::Flying},
                                           // Its GodStart is dropped: no machine to take it.
                                           PickCase{Kind::NeverWoken, true, UnitState::Default}));

TEST_F(Hand, OnlyTheNearestHitCountsAndOneUnitIsCarriedAtATime) {
    Character& hero = Hero({0, 0, -6});
    Character& enemyInFront = MakeUnit("enemy above", {0, 3, -6}, true);
    enemyInFront.Init();
    Character& other = Hero({4, 0, -6});

    PointerDown(PixelOf({0, 1, -6}));
    world.Step();
    EXPECT_EQ(god->target.Get(), nullptr) << "the enemy is hit first; the hero behind it is not picked";

    // Still held: the press picks the first hero that comes under the pointer...
    PointerMove(PixelOf({4, 1, -6}));
    world.Step();
    EXPECT_EQ(god->target.Get(), &other);
    // ...and while it is carried no other is picked.
    PointerMove(PixelOf({0, 1, -6}));
    world.Step();
    EXPECT_EQ(god->target.Get(), &other);
    EXPECT_EQ(hero.CurrentState(), UnitState::Idle);
}

// --- carrying ------------------------------------------------------------------------------------

class CarryPoint : public Hand, public ::testing::WithParamInterface<float> {};

TEST_P(CarryPoint, UnitHangsAboveTheGroundUnderTheCarryPointWithTheAimBelowIt) {
    god->distanceFromPointerToTargetInPercent = GetParam();
    Character& hero = Hero({0, 0, -6});
    PointerDown(PixelOf({0, 1, -6}));
    world.Step();
    ASSERT_EQ(god->target.Get(), &hero);

    const Vector2 pointerAt = PixelOf({2, 0, -8});
    PointerMove(pointerAt);
    world.Step();
    const Vector3 g = GroundUnder(CarryPixel(pointerAt));
    if (GetParam() == 0)
        ExpectNear(g, {2, 0, -8});  // straight under the finger
    ExpectNear(hero.Position(), g + Vector3(0, 1.5f, 0));
    ExpectNear(aim->position(), g + Vector3(0, 0.02f, 0));
    EXPECT_TRUE(AimShown());
}

INSTANTIATE_TEST_SUITE_P(Percent, CarryPoint, ::testing::Values(0.0f, 0.25f));

TEST_F(Hand, ReleaseOverNoGroundKeepsCarryingUntilAReleaseOverGround) {
    Character& hero = Hero({0, 0, -6});
    PointerDown(PixelOf({0, 1, -6}));
    world.Step();
    const Vector3 hangingAt = hero.Position();

    // The carry point of this pixel lies past the field's far edge.
    const Vector2 offField = PixelOf({0, 0, 5});
    PointerMove(offField);
    world.Step();
    EXPECT_EQ(hero.Position(), hangingAt) << "no ground under the carry point: it stays put";
    PointerUp(offField);
    world.Step();
    EXPECT_EQ(god->target.Get(), &hero);
    EXPECT_EQ(hero.CurrentState(), UnitState::Flying);
    EXPECT_TRUE(AimShown());
    EXPECT_EQ(vfx->PlayCount(), 0u);

    // The next press carries it on without a new pick; the release over ground puts it down.
    const Vector2 dropAt = PixelOf({1, 0, -9});
    PointerDown(dropAt);
    world.Step();
    PointerUp(dropAt);
    world.Step();
    const Vector3 g = GroundUnder(CarryPixel(dropAt));
    EXPECT_EQ(god->target.Get(), nullptr);
    EXPECT_EQ(hero.CurrentState(), UnitState::Idle);
    EXPECT_FALSE(AimShown());
    EXPECT_TRUE(vfx->gameObject().activeSelf());
    EXPECT_EQ(vfx->PlayCount(), 1u);
    ExpectNear(vfx->LastPlayPosition(), g + Vector3(0, 0.1f, 0));
    EXPECT_NEAR(hero.Position().x, g.x, 0.05f) << "the agent was warped to the landing point";
    EXPECT_NEAR(hero.Position().z, g.z, 0.05f);
}

}  // namespace
}  // namespace game_test
