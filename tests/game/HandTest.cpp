// The hand: who can be picked, where a carried hero hangs, and when it is put down.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/input/CarryRelease.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/ModalWindows.h"
#include "tests/game/GameFixture.h"
#include "ui/ResultWindow.h"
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
        aimObject.AddComponent<MeshRenderer>().SetColor(GOD::kAimColorProperty, kAimColor);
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
    Color AimColor() const {
        return aim->gameObject().GetComponent<MeshRenderer>()->GetColor(GOD::kAimColorProperty);
    }
    // Solid scenery on "Ground", as the locations have it; the navmesh is built again around it.
    void AddBlock(const std::string& name, Vector3 center, Vector3 size) {
        GameObject& block = levelScene.CreateObject(name);
        block.layer = physics::LayerIndex("Ground");
        block.transform().SetPosition(center);
        block.AddComponent<BoxCollider>().size = size;
        surface->BuildNavMesh();
    }
    // Carries `unit` (standing at `from`) with the carry point straight under the finger, and lets
    // go over `to`.
    void CarryAndRelease(const Vector3& from, const Vector3& to) {
        god->distanceFromPointerToTargetInPercent = 0;
        PointerDown(PixelOf(from + Vector3(0, 1, 0)));
        world.Step();
        PointerMove(PixelOf(to));
        world.Step();
        PointerUp(PixelOf(to));
        world.Step();
    }

    static constexpr Color kAimColor{1, 1, 1, 1};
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

INSTANTIATE_TEST_SUITE_P(Percent, CarryPoint, ::testing::Values(0.0f, 0.25f),
                         [](const ::testing::TestParamInfo<float>& percent) {
                             return "AboveTheFingerBy" +
                                    std::to_string(static_cast<int>(percent.param * 100)) +
                                    "PercentOfTheScreen";
                         });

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

// --- where a unit lands --------------------------------------------------------------------------

// A plateau 2.5 high (x 2..6, z -12..-6), a wall 1 thick and 2 high (x -6..0, z -10.5..-9.5).
TEST_F(Hand, AUnitLandsOnTheSurfaceAimedAtAndNeverInsideIt) {
    AddBlock("plateau", {4, 1.25f, -9}, {4, 2.5f, 6});
    AddBlock("wall", {-3, 1, -10}, {6, 2, 1});
    struct Case {
        const char* where;
        Vector3 aimAt;
        Vector3 landsNear;
    };
    const Case cases[] = {
        {"on the plateau's top", {4, 2.5f, -9}, {4, 2.5f, -9}},
        {"on the ground at the wall's foot", {-3, 0, -9.3f}, {-3, 0, -9.1f}},
        {"at the plateau's foot", {1.9f, 0, -9}, {1.6f, 0, -9}},
    };
    for (const Case& c : cases) {
        Character& hero = Hero({-4, 0, -4});
        CarryAndRelease({-4, 0, -4}, c.aimAt);
        EXPECT_EQ(god->target.Get(), nullptr) << c.where;
        EXPECT_EQ(hero.CurrentState(), UnitState::Idle) << c.where;
        for (int frame = 0; frame < 30; ++frame)
            world.Step();
        const Vector3 at = hero.Position();
        EXPECT_NEAR(at.y, c.landsNear.y, 0.15f) << c.where;
        EXPECT_LT(std::hypot(at.x - c.landsNear.x, at.z - c.landsNear.z), 0.3f)
            << c.where << ": at " << ::testing::PrintToString(at);
        hero.Fire(UnitTrigger::Die);
        hero.Agent->SetEnabled(false);
    }
}

// The carry ray of the game's slanted view meets a rock's side as well as its top. Aimed at the
// side just below the top, a unit may still be put on the top (the top's mesh lies within reach),
// and then the point used and shown lies on the top, never in the rock below it.
TEST_F(Hand, ALandingAimedAtARocksSideNearItsTopIsOnTheSurface) {
    const Vector3 center{4, 1.25f, -9}, size{4, 2.5f, 6};
    AddBlock("plateau", center, size);
    const float top = center.y + size.y / 2;
    const auto inside = [&](const Vector3& p) {
        return std::abs(p.x - center.x) < size.x / 2 && std::abs(p.z - center.z) < size.z / 2 &&
               p.y < top - 1e-3f;
    };
    int onTop = 0;
    // Every face of the plateau, from 0.05 to 0.3 below its top.
    for (float below = 0.05f; below <= 0.3f; below += 0.05f) {
        for (float along = -0.5f; along <= 0.5f; along += 0.05f) {
            const Vector3 aimed[] = {
                {center.x - size.x / 2, top - below, center.z + along * size.z},
                {center.x + size.x / 2, top - below, center.z + along * size.z},
                {center.x + along * size.x, top - below, center.z - size.z / 2},
                {center.x + along * size.x, top - below, center.z + size.z / 2},
            };
            for (const Vector3& a : aimed) {
                const std::optional<Vector3> landing = god->LandingPointFor(a);
                if (!landing)
                    continue;
                EXPECT_FALSE(inside(*landing)) << "aimed at " << ::testing::PrintToString(a) << ", lands at "
                                               << ::testing::PrintToString(*landing);
                onTop += landing->y > top - 0.5f ? 1 : 0;
            }
        }
    }
    EXPECT_GT(onTop, 0) << "some aims at the side near the top land on the top";
}

// A release puts the unit on the surface aimed at or nowhere: never on another one that lies
// within reach across but higher or lower. By a pillar's rim (its top too narrow for a unit) the
// ground round its foot is within reach across, a metre below.
TEST_F(Hand, AUnitIsNeverPutDownOnAnotherSurfaceThanTheOneAimedAt) {
    AddBlock("plateau", {4, 1.25f, -9}, {4, 2.5f, 6});    // x 2..6, top at 2.5
    AddBlock("pillar", {-4, 0.5f, -9}, {0.4f, 1, 0.4f});  // x -4.2..-3.8, top at 1
    struct Case {
        const char* where;
        Vector3 aimAt;
        bool putDown;
    };
    const Case cases[] = {
        {"the plateau's top by its west rim", {2.05f, 2.5f, -9}, true},
        {"the pillar's top by its east rim", {-3.81f, 1, -9}, false},
        {"the ground at the pillar's foot", {-3.7f, 0, -9}, true},
    };
    for (const Case& c : cases) {
        Character& hero = Hero({-4, 0, -2});
        CarryAndRelease({-4, 0, -2}, c.aimAt);
        EXPECT_EQ(god->target.Get() == nullptr, c.putDown) << c.where;
        if (god->target) {
            EXPECT_EQ(hero.CurrentState(), UnitState::Flying) << c.where;
            god->target = nullptr;  // it stays carried; let go of it for the next case
        } else {
            for (int frame = 0; frame < 10; ++frame)
                world.Step();
            EXPECT_NEAR(hero.Position().y, c.aimAt.y, 0.15f)
                << c.where << ": put down at " << ::testing::PrintToString(hero.Position());
        }
        hero.Fire(UnitTrigger::Die);
        hero.Agent->SetEnabled(false);
    }
}

// Where the surface aimed at has no room for a unit within reach of the aim (a wall's thin top,
// the field's outermost strip beyond reach of the navmesh), the release keeps carrying and the
// marker takes its own colour for as long as the carry point is there.
TEST_F(Hand, AReleaseWhereNoUnitFitsKeepsCarryingAndTheAimSaysSo) {
    AddBlock("wall", {-3, 1, -10}, {6, 2, 1});
    Character& hero = Hero({-4, 0, -4});
    EXPECT_FALSE(god->CanDropHere()) << "nothing carried";
    CarryAndRelease({-4, 0, -4}, {-3, 2, -10});
    EXPECT_EQ(god->target.Get(), &hero) << "the wall's top has no room";
    EXPECT_EQ(hero.CurrentState(), UnitState::Flying);
    EXPECT_FALSE(god->CanDropHere());
    EXPECT_EQ(AimColor(), god->aimBlockedColor);
    EXPECT_TRUE(AimShown());
    EXPECT_EQ(vfx->PlayCount(), 0u);

    // Carried on to open ground: the marker is itself again and the release puts the unit down.
    PointerDown(PixelOf({-3, 2, -10}));
    world.Step();
    PointerMove(PixelOf({-3, 0, -6}));
    world.Step();
    EXPECT_TRUE(god->CanDropHere());
    ASSERT_TRUE(god->DropPoint());
    EXPECT_NEAR(god->DropPoint()->x, -3, 0.05f);
    EXPECT_EQ(AimColor(), kAimColor);
    PointerUp(PixelOf({-3, 0, -6}));
    world.Step();
    EXPECT_EQ(god->target.Get(), nullptr);
    EXPECT_FALSE(god->CanDropHere());
}

// A unit not yet woken has no machine, so nothing switches its agent off when it is lifted: the
// hand does, so it hangs where the hand holds it, and puts it down where it is released.
TEST_F(Hand, AUnitNeverWokenFollowsTheHandAndIsPutDownWhereReleased) {
    Character& sleeper = MakeUnit("sleeper", {0, 0, -6});
    god->distanceFromPointerToTargetInPercent = 0;
    PointerDown(PixelOf({0, 1, -6}));
    world.Step();
    ASSERT_EQ(god->target.Get(), &sleeper);
    for (const Vector3 to : {Vector3(2, 0, -8), Vector3(-3, 0, -2)}) {
        PointerMove(PixelOf(to));
        world.Step();
        world.Step();
        ExpectNear(sleeper.Position(), to + Vector3(0, 1.5f, 0));
    }
    PointerUp(PixelOf({-3, 0, -2}));
    world.Step();
    EXPECT_EQ(god->target.Get(), nullptr);
    EXPECT_EQ(sleeper.CurrentState(), UnitState::Default);
    for (int frame = 0; frame < 10; ++frame)
        world.Step();
    EXPECT_NEAR(sleeper.Position().x, -3, 0.05f);
    EXPECT_NEAR(sleeper.Position().z, -2, 0.05f);
    EXPECT_TRUE(sleeper.Agent->enabled()) << "its agent is back on";
}

// --- under a window --------------------------------------------------------------------------

// While a window is up over the game (the level's result window, or one the backend draws such
// as the pause menu) the hand lifts and drops nothing; a unit in the hand goes back down at once,
// on the last landing point shown or, carried over no ground, where it was lifted from.
enum class Window { Result, PauseMenu };
struct WindowCase {
    const char* name;
    Window window;
    bool carriedOverGround;  // where the unit hangs when the window comes up
};

class UnderAWindow : public Hand, public ::testing::WithParamInterface<WindowCase> {
protected:
    void Open() {
        if (GetParam().window == Window::Result) {
            GameObject& object = mainScene.CreateObject("ResultWindow");
            object.SetActive(false);
            object.AddComponent<ResultWindow>().ShowLose();
        } else {
            world.Service<ModalWindows>().SetUp(ModalWindows::kPauseMenu, true);
        }
    }
    void Close() {
        world.Service<ModalWindows>().SetUp(
            GetParam().window == Window::Result ? ResultWindow::kModalName : ModalWindows::kPauseMenu, false);
    }
};

TEST_P(UnderAWindow, APressLiftsNothing) {
    Character& hero = Hero({0, 0, -6});
    Open();
    PointerDown(PixelOf({0, 1, -6}));
    world.Step();
    PointerMove(PixelOf({3, 0, -9}));
    world.Step();
    EXPECT_EQ(god->target.Get(), nullptr);
    EXPECT_EQ(hero.CurrentState(), UnitState::Idle);
    EXPECT_FALSE(AimShown());

    // Closed with the press still held: it stays the window's until it is let go.
    Close();
    PointerMove(PixelOf({0, 1, -6}));
    world.Step();
    EXPECT_EQ(god->target.Get(), nullptr) << "a press made on the window lifts nothing after it";
    PointerUp(PixelOf({0, 1, -6}));
    world.Step();
    PointerDown(PixelOf({0, 1, -6}));
    world.Step();
    EXPECT_EQ(god->target.Get(), &hero) << "a fresh press lifts again";
}

TEST_P(UnderAWindow, AUnitInTheHandGoesBackDown) {
    god->distanceFromPointerToTargetInPercent = 0;
    Character& hero = Hero({0, 0, -6});
    PointerDown(PixelOf({0, 1, -6}));
    world.Step();
    ASSERT_EQ(god->target.Get(), &hero);
    const Vector3 hangOver = GetParam().carriedOverGround ? Vector3(3, 0, -9) : Vector3(0, 0, 8);
    PointerMove(PixelOf(hangOver));
    world.Step();
    ASSERT_EQ(god->CanDropHere(), GetParam().carriedOverGround);
    const Vector3 expected = GetParam().carriedOverGround ? *god->DropPoint() : Vector3(0, 0, -6);

    Open();
    world.Step();
    EXPECT_EQ(god->target.Get(), nullptr);
    EXPECT_EQ(hero.CurrentState(), UnitState::Idle);
    EXPECT_FALSE(AimShown());
    EXPECT_EQ(vfx->PlayCount(), 1u);
    // The release, made on the window, drops nothing more; nor does the window going.
    PointerUp(PixelOf({-5, 0, -2}));
    world.Step();
    Close();
    for (int frame = 0; frame < 20; ++frame)
        world.Step();
    EXPECT_EQ(vfx->PlayCount(), 1u);
    EXPECT_LT(std::hypot(hero.Position().x - expected.x, hero.Position().z - expected.z), 0.3f)
        << "at " << ::testing::PrintToString(hero.Position()) << ", expected near "
        << ::testing::PrintToString(expected);
    EXPECT_NEAR(hero.Position().y, expected.y, 0.15f);
}

// A window the game does not step under (the desktop's pause menu) lets go for the game where the
// hand says: a release there puts the carried unit on the landing point shown or, hanging over
// no ground, back where it was lifted from.
struct LetGoCase {
    const char* name;
    bool carriedOverGround;
};

class LetGo : public Hand, public ::testing::WithParamInterface<LetGoCase> {};

TEST_P(LetGo, TheHandSaysWhereALetGoPutsItsUnitDown) {
    const std::optional<Vector2>& releaseAt = world.Service<CarryRelease>().at;
    Character& hero = Hero({0, 0, -6});
    world.Step();
    EXPECT_FALSE(releaseAt) << "nothing in the hand";
    PointerDown(PixelOf({0, 1, -6}));
    world.Step();
    ASSERT_EQ(god->target.Get(), &hero);
    const Vector3 hangOver = GetParam().carriedOverGround ? Vector3(3, 0, -9) : Vector3(0, 0, 8);
    PointerMove(PixelOf(hangOver) - Vector2(0, god->distanceFromPointerToTargetInPercent * 1920));
    world.Step();
    ASSERT_EQ(god->CanDropHere(), GetParam().carriedOverGround);
    const Vector3 expected = GetParam().carriedOverGround ? *god->DropPoint() : Vector3(0, 0, -6);
    ASSERT_TRUE(releaseAt);

    PointerUp(*releaseAt);
    world.Step();
    EXPECT_EQ(god->target.Get(), nullptr) << "a release there did not put the hero down";
    EXPECT_LT(std::hypot(hero.Position().x - expected.x, hero.Position().z - expected.z), 0.3f)
        << "at " << ::testing::PrintToString(hero.Position()) << ", expected near "
        << ::testing::PrintToString(expected);
    EXPECT_FALSE(releaseAt) << "nothing in the hand";
}

INSTANTIATE_TEST_SUITE_P(Windows, UnderAWindow,
                         ::testing::Values(WindowCase{"ResultWindowOverGround", Window::Result, true},
                                           WindowCase{"ResultWindowOverNoGround", Window::Result, false},
                                           WindowCase{"PauseMenuOverGround", Window::PauseMenu, true},
                                           WindowCase{"PauseMenuOverNoGround", Window::PauseMenu, false}),
                         [](const auto& test) { return std::string(test.param.name); });

INSTANTIATE_TEST_SUITE_P(Windows, LetGo,
                         ::testing::Values(LetGoCase{"PauseMenuOverGround", true},
                                           LetGoCase{"PauseMenuOverNoGround", false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace game_test
