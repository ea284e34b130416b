/*
 * Checks that ray casts see colliders as their objects are at the moment of the cast: position,
 * scale, layer, active state and shape fields. The tests change an object and cast straight down
 * at it, mostly without stepping the world in between, so a change that waited for the next frame
 * would fail them. Destruction is the exception and takes effect at the end of a frame. The
 * fixture's floor lies under the tested objects, so a collider that drops out shows as "ground"
 * when the mask admits that layer.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/log/CaptureLogSink.h"
#include "platform/physics/components/Collider.h"
#include "platform/physics/components/PhysicsWorld.h"

namespace platform {
namespace {

using physics::LayerMask;

constexpr float kTolerance = 1e-3f;

class ColliderComponentsTest : public ::testing::Test {
protected:
    // The layer table has to be loaded before the indices are looked up. The floor is 1 thick and
    // centred at -0.5, so its top is at y 0, and it reaches from -10 to 10 in x and z.
    void SetUp() override {
        physics::LoadCurrentLayers("assets/layers.json");
        ground = physics::LayerIndex("Ground");
        pick = physics::LayerIndex("Raycast");
        obstacle = physics::LayerIndex("Obstacle");
        GameObject& floor = scene.CreateObject("ground");
        floor.layer = ground;
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {20, 1, 20};
    }

    // The collider keeps its default size, a cube of side 1, so a box placed at y 1 has its top at
    // 1.5 and stands clear of the floor.
    GameObject& Box(const std::string& name, Vector3 position, int layer, GameObject* parent = nullptr) {
        GameObject& o = scene.CreateObject(name, parent);
        o.layer = layer;
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>();
        return o;
    }

    // The object hit by a ray straight down from high above (x, z).
    GameObject* HitBelow(float x, float z, LayerMask mask = LayerMask::Everything(),
                         RaycastHit* out = nullptr) {
        RaycastHit hit;
        // A miss returns null and leaves *out as it was, so callers check the result before
        // reading the hit.
        if (!Physics::Raycast(Vector3(x, 50, z), Vector3(0, -1, 0), physics::kInfiniteDistance, mask, hit))
            return nullptr;
        if (out != nullptr)
            *out = hit;
        return hit.gameObject();
    }
    std::string NameBelow(float x, float z, LayerMask mask = LayerMask::Everything()) {
        GameObject* o = HitBelow(x, z, mask);
        return o != nullptr ? o->name : "(nothing)";
    }

    // world must be declared before scene, because members are initialised in that order and scene
    // refers to an object inside world.
    World world;
    Scene& scene = world.CreateScene("Test");
    int ground = -1, pick = -1, obstacle = -1;
};

TEST_F(ColliderComponentsTest, NearestHitNamesItsObjectPointAndDistance) {
    GameObject& unit = scene.CreateObject("unit");
    GameObject& picker = Box("picker", {2, 1, 3}, pick, &unit);
    RaycastHit hit;
    ASSERT_EQ(HitBelow(2, 3, LayerMask::Everything(), &hit), &picker);
    EXPECT_NEAR(hit.point.y, 1.5f, kTolerance);
    // The ray starts at y 50 and the box's top is at 1.5: 50 - 1.5 = 48.5. That is why a limit of
    // 100 hits below and a limit of 48 misses.
    EXPECT_NEAR(hit.distance, 48.5f, kTolerance);
    EXPECT_NEAR(hit.normal.y, 1.0f, kTolerance);
    EXPECT_EQ(hit.transform(), &picker.transform());
    EXPECT_EQ(hit.gameObject()->parent(), &unit) << "the hand looks for the unit on the parent";
    EXPECT_EQ(hit.collider.Get(), picker.GetComponent<BoxCollider>());
    EXPECT_TRUE(Physics::Raycast(Vector3(2, 50, 3), Vector3(0, -1, 0), 100, LayerMask::Of(pick)));
    EXPECT_FALSE(Physics::Raycast(Vector3(2, 50, 3), Vector3(0, -1, 0), 48, LayerMask::Of(pick)))
        << "beyond maxDistance";
}

TEST_F(ColliderComponentsTest, HiddenOrDisabledColliderAnswersNoRayUntilShownAgain) {
    GameObject& unit = scene.CreateObject("unit");
    GameObject& picker = Box("picker", {0, 1, 0}, pick, &unit);
    ASSERT_EQ(NameBelow(0, 0), "picker");

    // No frame is stepped in this test, so hiding, showing and disabling must count from the very
    // next cast.
    picker.SetActive(false);
    EXPECT_EQ(NameBelow(0, 0), "ground");
    picker.SetActive(true);
    EXPECT_EQ(NameBelow(0, 0), "picker");

    unit.SetActive(false);  // hiding a parent hides the collider below it
    EXPECT_EQ(NameBelow(0, 0), "ground");
    unit.SetActive(true);
    EXPECT_EQ(NameBelow(0, 0), "picker");

    picker.GetComponent<BoxCollider>()->SetEnabled(false);  // a dead unit's colliders are switched off
    EXPECT_EQ(NameBelow(0, 0), "ground");
    picker.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(NameBelow(0, 0), "picker");

    // A collider made on a hidden object stays out until the object is shown.
    GameObject& later = Box("later", {5, 1, 0}, pick);
    // No cast comes between adding this collider and hiding it, so it has to stay out without ever
    // having answered.
    later.SetActive(false);
    EXPECT_EQ(NameBelow(5, 0), "ground");
    later.SetActive(true);
    EXPECT_EQ(NameBelow(5, 0), "later");
}

TEST_F(ColliderComponentsTest, MovingTheObjectOrItsParentMovesTheCollider) {
    GameObject& unit = scene.CreateObject("unit");
    Box("picker", {0, 1, 0}, pick, &unit);
    ASSERT_EQ(NameBelow(0, 0), "picker");

    unit.transform().SetPosition({4, 0, -6});  // the hand carries the unit
    EXPECT_EQ(NameBelow(0, 0), "ground");
    EXPECT_EQ(NameBelow(4, -6), "picker");

    // Scale and rotation of the parent count too: the unit shown 1.1 times larger, turned.
    unit.transform().SetLocalScale({3, 1, 3});
    // The box is centred at x 4. Scaled by 3 it is 1.5 wide to each side and reaches 5.5, so 5.4
    // hits; at scale 1 it ends at 4.5 and the same ray finds the ground.
    EXPECT_EQ(NameBelow(5.4f, -6), "picker");
    unit.transform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(NameBelow(5.4f, -6), "ground");

    // Moved while frames run, the collider follows each frame's pose.
    for (int frame = 0; frame < 5; ++frame) {
        unit.transform().SetPosition({static_cast<float>(frame), 0, 0});
        world.Step();
        EXPECT_EQ(NameBelow(static_cast<float>(frame), 0), "picker") << "frame " << frame;
    }
}

TEST_F(ColliderComponentsTest, LayersOfTheObjectFilterCastsAndFollowChanges) {
    GameObject& rock = Box("rock", {0, 1, 0}, obstacle);
    const LayerMask groundOnly = LayerMask::GetMask({"Ground"});
    EXPECT_EQ(NameBelow(0, 0, groundOnly), "ground") << "an obstacle does not block a ground cast";
    EXPECT_EQ(NameBelow(0, 0, LayerMask::GetMask({"Ground", "Obstacle"})), "rock");
    EXPECT_EQ(NameBelow(0, 0, LayerMask::GetMask({"Raycast"})), "(nothing)");

    // The layer is a plain field, so assigning it notifies nobody; the cast itself has to notice
    // the change.
    rock.layer = ground;
    EXPECT_EQ(NameBelow(0, 0, groundOnly), "rock");
    // Moved off the ground layer, it must stop answering ground casts even though no cast on its
    // new layer has been made since.
    rock.layer = obstacle;
    EXPECT_EQ(NameBelow(0, 0, groundOnly), "ground");
    // Even the mask of all layers must not match an index beyond 31. The collider isn't lost,
    // though: a valid layer brings it back below.
    rock.layer = 40;  // no such layer: answers nothing
    EXPECT_EQ(NameBelow(0, 0, LayerMask::Everything()), "ground");
    rock.layer = pick;
    EXPECT_EQ(NameBelow(0, 0, LayerMask::Everything()), "rock");
}

TEST_F(ColliderComponentsTest, DestroyedColliderIsGoneAfterTheFrame) {
    GameObject& a = Box("a", {0, 1, 0}, pick);
    GameObject& b = Box("b", {3, 1, 0}, pick);
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    // The floor and the two boxes.
    EXPECT_EQ(physics.ColliderCount(), 3u);
    ASSERT_EQ(NameBelow(0, 0), "a");

    world.Destroy(a);
    EXPECT_EQ(NameBelow(0, 0), "a") << "destroying waits for the end of the frame";
    // Here only the component goes and its object stays, while a is destroyed whole. Both ways
    // must take the collider out.
    world.Destroy(*b.GetComponent<BoxCollider>());  // the component alone
    world.Step();
    EXPECT_EQ(NameBelow(0, 0), "ground");
    EXPECT_EQ(NameBelow(3, 0), "ground");
    EXPECT_EQ(physics.ColliderCount(), 1u);
    // The component side and the collision world beneath it keep separate counts. Checking both
    // catches a shape left behind after its component is gone; the floor's is the one that
    // remains.
    EXPECT_EQ(physics.collisionWorld().Count(), 1u);
}

TEST_F(ColliderComponentsTest, EachShapeAnswersAtItsSurface) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        float topY;  // where a ray from above meets the shape at the object's x, z
    };
    // The objects stand at y 1, so each expected height is 1 plus the shape's reach above its
    // origin. The 4 high box gives 1 + 2 = 3, and the unit box raised by its centre gives 1 + 1 +
    // 0.5 = 2.5.
    const std::vector<Case> cases = {
        {"box",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>().size = {2, 4, 2};
         },
         3},
        {"box centred higher",
         [](GameObject& o) {
             auto& c = o.AddComponent<BoxCollider>();
             c.center = {0, 1, 0};
         },
         2.5f},
        {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().radius = 1.5f; }, 2.5f},
        {"capsule",
         [](GameObject& o) {
             auto& c = o.AddComponent<CapsuleCollider>();
             c.radius = 0.5f;
             // The height includes the round caps: 1 + 3 / 2 = 2.5. Were the caps added on top of
             // it, the ray would hit at 3.
             c.height = 3;
         },
         2.5f},
        {"mesh box", [](GameObject& o) { o.AddComponent<MeshCollider>().mesh = "box"; }, 1.5f},
        {"mesh plane", [](GameObject& o) { o.AddComponent<MeshCollider>().mesh = "plane"; }, 1},
        {"mesh triangles",
         [](GameObject& o) {
             // In this corner order the cross product of the edges points down, so the ray from
             // above meets the back of the triangle and must still hit it.
             o.AddComponent<MeshCollider>().SetTriangles({{-1, 0.25f, -1}, {1, 0.25f, -1}, {0, 0.25f, 1}},
                                                         {0, 1, 2});
         },
         1.25f},
    };
    // Earlier objects stay in the scene, so each case moves 2.5 along x, from -8 to 7. The widest
    // round shape reaches 1.5 and can't get under the next ray.
    float x = -8;
    for (const Case& c : cases) {
        GameObject& o = scene.CreateObject(c.name);
        o.layer = obstacle;
        o.transform().SetPosition({x, 1, 0});
        c.add(o);
        RaycastHit hit;
        ASSERT_EQ(HitBelow(x, 0, LayerMask::Of(obstacle), &hit), &o) << c.name;
        EXPECT_NEAR(hit.point.y, c.topY, kTolerance) << c.name;
        x += 2.5f;
    }
}

TEST_F(ColliderComponentsTest, FieldsChangedAtRunTimeRebuildTheShape) {
    GameObject& o = scene.CreateObject("ball");
    o.layer = obstacle;
    auto& sphere = o.AddComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(HitBelow(0, 0, LayerMask::Of(obstacle), &hit));
    EXPECT_NEAR(hit.point.y, 0.5f, kTolerance);
    // Nothing is called after the assignment; the next cast must find the radius changed and
    // rebuild the shape, raising the top from 0.5 to 2.
    sphere.radius = 2;
    ASSERT_TRUE(HitBelow(0, 0, LayerMask::Of(obstacle), &hit));
    EXPECT_NEAR(hit.point.y, 2.0f, kTolerance);

    // A size that makes no shape takes the collider out with one warning, and other casts go on.
    CaptureLogSink log;
    // Declared after log, so it is destroyed first and the sink outlives its use.
    ScopedLogSink scoped(log);
    sphere.radius = -1;
    // Cast twice on purpose: the warning belongs to the bad value, not to each cast, so one line
    // is expected.
    EXPECT_EQ(NameBelow(0, 0), "ground");
    EXPECT_EQ(NameBelow(0, 0), "ground");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("SphereCollider on 'ball' answers no ray: radius"), std::string::npos)
        << log.Lines()[0];
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the field's name.
    EXPECT_EQ(sphere.Problem().rfind("SphereCollider.radius:", 0), 0u) << sphere.Problem();
    // A valid value is enough to bring the collider back and clear the problem, with no need to
    // enable it again.
    sphere.radius = 1;
    EXPECT_EQ(NameBelow(0, 0), "ball");
    EXPECT_EQ(sphere.Problem(), "");
}

TEST_F(ColliderComponentsTest, BadMeshFieldsAreNamed) {
    GameObject& o = scene.CreateObject("mesh");
    auto& mesh = o.AddComponent<MeshCollider>();
    // Problem() is read here without any cast before it, so the fields are checked on request.
    mesh.mesh = "plan";
    EXPECT_EQ(mesh.Problem().rfind("MeshCollider.mesh: unknown mesh 'plan'", 0), 0u) << mesh.Problem();
    // Two vertices allow only indices 0 and 1. The message is about indices, not the unknown name
    // set above: triangles given directly take the place of the named mesh.
    mesh.SetTriangles({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_EQ(mesh.Problem().rfind("MeshCollider.indices: index 2", 0), 0u) << mesh.Problem();
    // These indices are in range, but two of them make no whole triangle.
    mesh.SetTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1});
    EXPECT_EQ(mesh.Problem().rfind("MeshCollider.indices: expected three", 0), 0u) << mesh.Problem();
}

TEST_F(ColliderComponentsTest, CopiesOfATemplateHaveTheirOwnColliders) {
    GameObject& original = Box("hero", {0, 1, 0}, pick);
    GameObject& copy = world.Instantiate(original, Vector3(6, 1, 0), math::Identity());
    EXPECT_EQ(NameBelow(6, 0), "hero");
    // The copy has the original's name, so only comparing addresses shows that each ray met its
    // own object.
    EXPECT_EQ(HitBelow(6, 0), &copy);
    EXPECT_EQ(HitBelow(0, 0), &original);
}

}  // namespace
}  // namespace platform
