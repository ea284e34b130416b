/*
 * Exercises a CollisionWorld by adding colliders, casting rays and comparing the hit with values
 * worked out by hand. The fixture gives a test its own empty world; At builds a descriptor and
 * CastForward shoots along +z, so many scenes are boxes strung along the z axis. Colliders carry
 * distinct user values where a test must tell which one answered. Later tests keep the handle
 * returned by Add and change, remove or misuse it, then cast again to see what the world now
 * believes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/CollisionWorld.h"

namespace platform::physics {
namespace {

constexpr int kGround = 1;
constexpr int kObstacle = 3;
constexpr float kTolerance = 1e-3f;

// Compares by the length of the difference, so one tolerance bounds the whole vector and not each
// component. A NaN component makes the comparison false, which fails the check. The arguments are
// copied first, so an expression passed in is evaluated once.
#define EXPECT_VEC_NEAR(actual, expected, tolerance)                                                   \
    do {                                                                                               \
        const Vector3 a_ = (actual), e_ = (expected);                                                  \
        EXPECT_LE(math::Distance(a_, e_), (tolerance))                                                 \
            << "(" << a_.x << ", " << a_.y << ", " << a_.z << ") vs (" << e_.x << ", " << e_.y << ", " \
            << e_.z << ")";                                                                            \
    } while (0)

// Sets only what the tests vary; rotation, scale, centre and the enabled flag keep the
// descriptor's defaults until a test overwrites them. The shape is taken by value and moved on, so
// a mesh's vertex lists need no second copy.
ColliderDesc At(ColliderShape shape, Vector3 position, int layer = kGround, std::uint64_t user = 0) {
    ColliderDesc desc;
    desc.shape = std::move(shape);
    desc.pose.position = position;
    desc.layer = layer;
    desc.userValue = user;
    return desc;
}

class CollisionWorldTest : public ::testing::Test {
protected:
    // The nearest hit of a ray along +z from the origin, on every layer.
    bool CastForward(RaycastHit& hit, float maxDistance = kInfiniteDistance) {
        return world.Raycast(Vector3(0), Vector3(0, 0, 1), maxDistance, LayerMask::Everything(), hit);
    }

    CollisionWorld world;
    // Half a unit to each side: a box placed at z = 10 has its near face at 9.5, the number many
    // tests below expect.
    const BoxShape unitBox = BoxShape::FromSize(Vector3(1));
};

TEST_F(CollisionWorldTest, NearestOfTwoBoxesAnswers) {
    world.Add(At(unitBox, {0, 0, 20}, kGround, 2));  // the far one first: order must not matter
    world.Add(At(unitBox, {0, 0, 10}, kGround, 1));
    RaycastHit hit;
    ASSERT_TRUE(CastForward(hit));
    EXPECT_EQ(hit.userValue, 1u);
    EXPECT_NEAR(hit.distance, 9.5f, kTolerance);
    EXPECT_VEC_NEAR(hit.point, Vector3(0, 0, 9.5f), kTolerance);
    EXPECT_VEC_NEAR(hit.normal, Vector3(0, 0, -1), kTolerance);
    EXPECT_EQ(hit.layer, kGround);

    // A direction of any length gives the same hit and a distance in world units.
    RaycastHit scaled;
    // The direction is 0.01 long. Were the distance counted in multiples of the direction it would
    // come out as 9.5 / 0.01 = 950, so 9.5 shows that the length is divided out.
    ASSERT_TRUE(
        world.Raycast(Vector3(0), Vector3(0, 0, 0.01f), kInfiniteDistance, LayerMask::Everything(), scaled));
    EXPECT_NEAR(scaled.distance, 9.5f, kTolerance);
}

TEST_F(CollisionWorldTest, OnlyLayersOfTheMaskAnswer) {
    world.Add(At(unitBox, {0, 0, 5}, kObstacle, 1));
    world.Add(At(unitBox, {0, 0, 10}, kGround, 2));
    RaycastHit hit;
    // The obstacle's face at 4.5 is nearer than the ground box's at 9.5, so only the mask can make
    // the farther box win.
    ASSERT_TRUE(world.Raycast(Vector3(0), Vector3(0, 0, 1), kInfiniteDistance, LayerMask::Of(kGround), hit));
    EXPECT_EQ(hit.userValue, 2u) << "an obstacle on another layer does not block";
    ASSERT_TRUE(world.Raycast(Vector3(0), Vector3(0, 0, 1), kInfiniteDistance,
                              LayerMask::Of(kGround) | LayerMask::Of(kObstacle), hit));
    EXPECT_EQ(hit.userValue, 1u);
    // Nothing was added on layer 7, and an empty mask selects no layer at all; both casts find
    // nothing although two boxes stand in the way.
    EXPECT_FALSE(world.Raycast(Vector3(0), Vector3(0, 0, 1), kInfiniteDistance, LayerMask::Of(7), hit));
    EXPECT_FALSE(world.Raycast(Vector3(0), Vector3(0, 0, 1), kInfiniteDistance, LayerMask::None(), hit));
}

TEST_F(CollisionWorldTest, DisabledColliderIsNotHitUntilEnabledAgain) {
    const ColliderHandle near = world.Add(At(unitBox, {0, 0, 5}, kGround, 1));
    world.Add(At(unitBox, {0, 0, 10}, kGround, 2));
    // Added already disabled and nearest of the three, with its face at 1.5. It must stay out for
    // the whole test, also when the box at 5 is switched back on.
    ColliderDesc hidden = At(unitBox, {0, 0, 2}, kGround, 3);
    hidden.enabled = false;
    world.Add(hidden);

    world.SetEnabled(near, false);
    RaycastHit hit;
    ASSERT_TRUE(CastForward(hit));
    EXPECT_EQ(hit.userValue, 2u);

    world.SetEnabled(near, true);
    ASSERT_TRUE(CastForward(hit));
    EXPECT_EQ(hit.userValue, 1u);
}

TEST_F(CollisionWorldTest, MaxDistanceIsRespected) {
    world.Add(At(unitBox, {0, 0, 10}));
    RaycastHit hit;
    // The face is at 9.5, so a reach of 9.4 stops just short of it and 9.6 just passes it.
    EXPECT_FALSE(CastForward(hit, 9.4f));
    EXPECT_TRUE(CastForward(hit, 9.6f));
    // A finite reach whose square, 1e60, no longer fits in a float; it must still behave like a
    // very long ray.
    EXPECT_TRUE(CastForward(hit, 1e30f));
    // A reach of zero, a negative one and NaN all count as no reach. NaN needs its own check
    // because ordered comparisons with it are false.
    EXPECT_FALSE(CastForward(hit, 0));
    EXPECT_FALSE(CastForward(hit, -1));
    EXPECT_FALSE(CastForward(hit, std::nanf("")));
}

TEST_F(CollisionWorldTest, DegenerateRaysHitNothingAndLeaveTheHitAlone) {
    world.Add(At(unitBox, {0, 0, 10}, kGround, 1));
    RaycastHit hit;
    // A marker to show that a miss writes nothing into the caller's hit; it is checked once after
    // all four casts.
    hit.userValue = 77;
    const float nan = std::nanf("");
    // A zero direction has no length to divide by, and a NaN in the direction or the origin would
    // spread into the results. These casts must report a miss and not throw.
    EXPECT_FALSE(world.Raycast(Vector3(0), Vector3(0), kInfiniteDistance, LayerMask::Everything(), hit));
    EXPECT_FALSE(
        world.Raycast(Vector3(0), Vector3(0, nan, 1), kInfiniteDistance, LayerMask::Everything(), hit));
    EXPECT_FALSE(
        world.Raycast(Vector3(nan), Vector3(0, 0, 1), kInfiniteDistance, LayerMask::Everything(), hit));
    // This ray is well formed but points away from the box, which lies at a negative distance
    // along it.
    EXPECT_FALSE(
        world.Raycast(Vector3(0), Vector3(0, 0, -1), kInfiniteDistance, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.userValue, 77u);
}

TEST_F(CollisionWorldTest, FarOriginStillHitsPrecisely) {
    world.Add(At(unitBox, {0, 0, 10}));
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vector3(0, 0, -5000), Vector3(0, 0, 1), kInfiniteDistance,
                              LayerMask::Everything(), hit));
    // Near 5000 neighbouring floats are about 0.0005 apart, and the distance here is 5009.5, so
    // the tolerance is ten times wider than elsewhere.
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-2f);
}

TEST_F(CollisionWorldTest, RayStartingInsideABoxPassesOutOfIt) {
    world.Add(At(unitBox, {0, 0, 0}, kGround, 1));
    world.Add(At(unitBox, {0, 0, 10}, kGround, 2));
    RaycastHit hit;
    // The origin is the centre of the first box. That box does not answer, neither at the start
    // nor where the ray leaves it at z = 0.5, so the next face at 9.5 is the hit.
    ASSERT_TRUE(CastForward(hit));
    EXPECT_EQ(hit.userValue, 2u);
}

TEST_F(CollisionWorldTest, EachShapeKindIsHitOnItsSurface) {
    MeshShape quad;  // a 4 x 4 square on the ground, y = 0
    quad.vertices = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
    // This winding gives a geometric normal along -y. The mesh cases below expect +y from above
    // and -y from below, so both sides are hit and the normal turns towards the side the ray came
    // from.
    quad.indices = {0, 1, 2, 0, 2, 3};
    // A ray at height 0.5 meets a sphere of radius 1 where z is sqrt(1 - 0.25), about 0.866,
    // before the centre: at 9.134.
    const float sphereZ = 10 - std::sqrt(0.75f);

    struct Case {
        const char* name;
        ColliderDesc collider;
        Vector3 origin, direction;
        Vector3 point, normal;
    };
    // Half extent 2 lies along x until the quarter turn about y brings it onto z, which puts the
    // near face at 10 - 2 = 8.
    ColliderDesc rotatedBox = At(BoxShape::FromHalfExtents({2, 0.5f, 0.5f}), {0, 0, 10});
    rotatedBox.pose.rotation = math::Euler({0, 90, 0});  // its long side now runs along z
    // Sizes are compared without their sign: the largest of 1, 2 and 1 is 2, so radius 0.5 becomes
    // 1 and the hit is at z = 9.
    ColliderDesc scaledSphere = At(SphereShape{0.5f}, {0, 0, 10});
    scaledSphere.pose.scale = {1, 2, -1};  // the largest size of the scale counts
    // The centre 2.5 is stretched by 2 to 5 and the half depth 0.5 to 1; the turn then carries
    // local z onto world x. The box spans x from 4 to 6, and a ray along +x meets it at 4.
    ColliderDesc offsetBox = At(unitBox, {0, 0, 0});
    offsetBox.center = {0, 0, 2.5f};  // in local space: turned and stretched with the object
    offsetBox.pose.rotation = math::Euler({0, 90, 0});
    offsetBox.pose.scale = {1, 1, 2};
    // Doubled in x and z, the quad covers x from 6 to 14 and z from -4 to 4. The ray at (13, 3)
    // would miss it unscaled, since it would then end at x = 12 and z = 2.
    ColliderDesc scaledMesh = At(quad, {10, 1, 0});
    scaledMesh.pose.scale = {2, 1, 2};

    // In a row come the name, collider, ray origin, ray direction, expected point and expected
    // normal. Directions here have length 1; normals may have any length because the loop
    // normalises them.
    const Case cases[] = {
        {"box", At(unitBox, {0, 0, 10}), {0.3f, 0.45f, 0}, {0, 0, 1}, {0.3f, 0.45f, 9.5f}, {0, 0, -1}},
        {"box top", At(unitBox, {0, 0, 10}), {0.2f, 5, 10.3f}, {0, -1, 0}, {0.2f, 0.5f, 10.3f}, {0, 1, 0}},
        {"rotated box", rotatedBox, {0, 0, 0}, {0, 0, 1}, {0, 0, 8}, {0, 0, -1}},
        {"box moved by its centre", offsetBox, {0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {-1, 0, 0}},
        {"sphere",
         At(SphereShape{1}, {0, 0, 10}),
         {0, 0.5f, 0},
         {0, 0, 1},
         {0, 0.5f, sphereZ},
         {0, 0.5f, -std::sqrt(0.75f)}},
        {"scaled sphere", scaledSphere, {0, 0, 0}, {0, 0, 1}, {0, 0, 9}, {0, 0, -1}},
        // Total height 3: straight part from y -1 to 1, caps reaching to +-1.5.
        {"capsule side",
         At(CapsuleShape{0.5f, 3}, {0, 0, 10}),
         {-5, 0.9f, 10},
         {1, 0, 0},
         {-0.5f, 0.9f, 10},
         {-1, 0, 0}},
        {"capsule top",
         At(CapsuleShape{0.5f, 3}, {0, 0, 10}),
         {0, 5, 10},
         {0, -1, 0},
         {0, 1.5f, 10},
         {0, 1, 0}},
        {"mesh from above", At(quad, {0, 0, 10}), {1, 5, 11}, {0, -1, 0}, {1, 0, 11}, {0, 1, 0}},
        {"mesh from below", At(quad, {0, 0, 10}), {1, -5, 11}, {0, 1, 0}, {1, 0, 11}, {0, -1, 0}},
        {"scaled mesh", scaledMesh, {13, 5, 3}, {0, -1, 0}, {13, 1, 3}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world for each case lets the shapes share the same place without hiding one another.
        CollisionWorld one;
        one.Add(c.collider);
        RaycastHit hit;
        ASSERT_TRUE(one.Raycast(c.origin, c.direction, kInfiniteDistance, LayerMask::Everything(), hit));
        EXPECT_VEC_NEAR(hit.point, c.point, kTolerance);
        EXPECT_VEC_NEAR(hit.normal, math::Normalized(c.normal), kTolerance);
        EXPECT_NEAR(hit.distance, math::Distance(c.origin, c.point), kTolerance);
    }
}

TEST_F(CollisionWorldTest, RaysPassBesideShapes) {
    MeshShape triangle;
    triangle.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    triangle.indices = {0, 1, 2};
    world.Add(At(SphereShape{1}, {0, 0, 10}));
    world.Add(At(CapsuleShape{0.5f, 3}, {5, 0, 10}));
    world.Add(At(triangle, {-5, 0, 0}));
    RaycastHit hit;
    const LayerMask all = LayerMask::Everything();
    // The sphere's top is at 1, so height 1.01 clears it by a hair.
    EXPECT_FALSE(world.Raycast({0, 1.01f, 0}, {0, 0, 1}, kInfiniteDistance, all, hit));
    // The capsule's total height of 3 puts its top at 1.5, caps included. Adding the caps on top
    // of the height would raise it to 2 and catch this ray.
    EXPECT_FALSE(world.Raycast({5, 1.6f, 0}, {0, 0, 1}, kInfiniteDistance, all, hit));
    // The point (0.6, 0.6) is inside the triangle's bounding square but past its slanted edge,
    // where x + z = 1. A test against the bounds alone would wrongly report a hit.
    EXPECT_FALSE(world.Raycast({-5 + 0.6f, 1, 0.6f}, {0, -1, 0}, kInfiniteDistance, all, hit));
}

TEST_F(CollisionWorldTest, MovingReshapingAndRemovingUpdateHits) {
    // The one handle serves for all the changes that follow; moving, reshaping and relabelling
    // must not invalidate it.
    const ColliderHandle box = world.Add(At(unitBox, {0, 0, 10}, kGround, 1));
    RaycastHit hit;
    ASSERT_TRUE(CastForward(hit));

    world.SetPose(box, {{5, 0, 10}, math::Identity(), Vector3(1)});
    EXPECT_FALSE(CastForward(hit));
    ASSERT_TRUE(world.Raycast({5, 0, 0}, {0, 0, 1}, kInfiniteDistance, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 9.5f, kTolerance);

    world.SetPose(box, {{5, 0, 10}, math::Identity(), Vector3(12)});  // grows over the origin's ray
    ASSERT_TRUE(CastForward(hit));
    // Scaled by 12 the half size is 6, so the box spans x from -1 to 11 and z from 4 to 16,
    // reaching over the z axis.
    EXPECT_NEAR(hit.distance, 4, kTolerance);

    // The shape changes while the pose is still scaled by 12; the next call brings the scale back
    // to 1, so the radius counts as 0.5 and the hit is at 9.5.
    world.SetShape(box, SphereShape{0.5f});
    world.SetPose(box, {{0, 0, 10}, math::Identity(), Vector3(1)});
    ASSERT_TRUE(CastForward(hit));
    EXPECT_NEAR(hit.distance, 9.5f, kTolerance);

    world.SetLayer(box, kObstacle);
    EXPECT_FALSE(world.Raycast(Vector3(0), {0, 0, 1}, kInfiniteDistance, LayerMask::Of(kGround), hit));
    world.SetUserValue(box, 9);
    ASSERT_TRUE(CastForward(hit));
    EXPECT_EQ(hit.userValue, 9u);
    EXPECT_EQ(hit.collider, box);

    world.Remove(box);
    EXPECT_FALSE(CastForward(hit));
    EXPECT_EQ(world.Count(), 0u);
}

TEST_F(CollisionWorldTest, StaleHandlesAreHarmless) {
    const ColliderHandle old = world.Add(At(unitBox, {0, 0, 10}, kGround, 1));
    world.Remove(old);
    const ColliderHandle reused = world.Add(At(unitBox, {0, 0, 20}, kGround, 2));
    // Without reuse of the slot the calls below would have no live collider to damage, and the
    // test would pass without proving anything.
    ASSERT_EQ(reused.slot, old.slot) << "the test means to exercise a reused slot";

    // Each call through the old handle would visibly alter the new collider if only the slot were
    // compared: it would be removed, moved, disabled, reshaped or relabelled.
    world.Remove(old);
    world.SetPose(old, {{0, 0, 5}, math::Identity(), Vector3(1)});
    world.SetEnabled(old, false);
    world.SetShape(old, SphereShape{3});
    world.SetLayer(old, kObstacle);
    world.SetUserValue(old, 99);
    // A default handle and one for a slot far beyond those used are ignored in the same way.
    world.Remove(ColliderHandle{});
    world.Remove({1234, 1});

    EXPECT_FALSE(world.Contains(old));
    EXPECT_TRUE(world.Contains(reused));
    RaycastHit hit;
    ASSERT_TRUE(CastForward(hit));
    EXPECT_EQ(hit.userValue, 2u);
    // Still the unit box at 20, so neither the pose at z = 5 nor the sphere of radius 3 reached
    // it.
    EXPECT_NEAR(hit.distance, 19.5f, kTolerance);
}

TEST_F(CollisionWorldTest, NonFinitePoseTakesTheColliderOutUntilMended) {
    const ColliderHandle box = world.Add(At(unitBox, {0, 0, 10}));
    RaycastHit hit;
    // A NaN position is accepted without an exception. The collider keeps its handle and merely
    // answers no ray, so a later finite pose is enough to bring it back.
    world.SetPose(box, {{0, std::nanf(""), 10}, math::Identity(), Vector3(1)});
    EXPECT_FALSE(CastForward(hit));
    world.SetPose(box, {{0, 0, 10}, math::Identity(), Vector3(1)});
    EXPECT_TRUE(CastForward(hit));
}

TEST_F(CollisionWorldTest, BadShapesAndLayersAreRefused) {
    MeshShape pastEnd;
    pastEnd.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Three vertices allow the indices 0 to 2, so 3 points one past the end.
    pastEnd.indices = {0, 1, 3};
    MeshShape partial = pastEnd;
    // Two indices do not make a whole triangle.
    partial.indices = {0, 1};
    EXPECT_THROW(world.Add(At(pastEnd, {})), std::invalid_argument);
    EXPECT_THROW(world.Add(At(partial, {})), std::invalid_argument);
    EXPECT_THROW(world.Add(At(SphereShape{-1}, {})), std::invalid_argument);
    EXPECT_THROW(world.Add(At(BoxShape::FromSize({1, std::nanf(""), 1}), {})), std::invalid_argument);
    EXPECT_THROW(world.Add(At(CapsuleShape{0.5f, -2}, {})), std::invalid_argument);
    // Layers run from 0 to 31, one bit of the mask each, so 32 is the first one refused.
    EXPECT_THROW(world.Add(At(unitBox, {}, 32)), std::invalid_argument);
    // A refused Add must leave no half-made entry behind.
    EXPECT_EQ(world.Count(), 0u);

    const ColliderHandle box = world.Add(At(unitBox, {0, 0, 10}));
    // Both setters must check their argument before they change anything, as the cast below relies
    // on the old layer and shape.
    EXPECT_THROW(world.SetLayer(box, -1), std::invalid_argument);
    EXPECT_THROW(world.SetShape(box, SphereShape{-1}), std::invalid_argument);
    RaycastHit hit;
    EXPECT_TRUE(CastForward(hit)) << "a refused change leaves the collider as it was";
}

TEST_F(CollisionWorldTest, ShapesWithNothingToHitStayQuiet) {
    // An empty mesh, a sphere without radius and a box without size are accepted, unlike the bad
    // shapes above. The ray runs exactly through their common centre and still finds nothing.
    world.Add(At(MeshShape{}, {0, 0, 10}));
    world.Add(At(SphereShape{0}, {0, 0, 10}));
    world.Add(At(BoxShape::FromSize(Vector3(0)), {0, 0, 10}));
    RaycastHit hit;
    EXPECT_FALSE(CastForward(hit));
    // Only the thickness is zero; the 4 by 4 face remains, and a ray from above meets it at y = 0.
    world.Add(At(BoxShape::FromSize({4, 0, 4}), {0, 0, 10}));  // a flat box still has a face
    EXPECT_TRUE(world.Raycast({0, 3, 10}, {0, -1, 0}, kInfiniteDistance, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.point.y, 0, kTolerance);
}

}  // namespace
}  // namespace platform::physics
