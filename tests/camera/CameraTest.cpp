/*
 * Checks how a camera turns pixels into world rays and back, how the main camera is chosen, and
 * how virtual cameras take over its view. Each test builds its cameras in a fresh world and scene,
 * changes what is shown, enabled or prioritised, and then reads the result from the camera. A
 * virtual camera changes the view position but leaves the camera's own transform alone. Cuts can
 * be read straight after the change, while blends need world steps because they advance with frame
 * time.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/physics/components/Collider.h"
#include "platform/physics/components/PhysicsWorld.h"

namespace platform {
namespace {

// Compared with the straight distance between two points, not with each axis in turn.
constexpr float kTolerance = 1e-3f;

// The copies evaluate each argument once, and the `do`/`while` makes the macro a single statement.
// Expected values are written `Vector3(x, y, z)` because the commas of a bare brace list would
// split it into several macro arguments.
#define EXPECT_VEC_NEAR(actual, expected)                                                              \
    do {                                                                                               \
        const Vector3 a_ = (actual), e_ = (expected);                                                  \
        EXPECT_LE(math::Distance(a_, e_), kTolerance)                                                  \
            << "(" << a_.x << ", " << a_.y << ", " << a_.z << ") vs (" << e_.x << ", " << e_.y << ", " \
            << e_.z << ")";                                                                            \
    } while (0)

class CameraTest : public ::testing::Test {
protected:
    // A camera at `position` looking straight down (+z of the camera turned onto -y).
    Camera& DownCamera(const std::string& name, Vector3 position) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(position);
        o.transform().SetRotation(math::Euler({90, 0, 0}));
        return o.AddComponent<Camera>();
    }
    // Uses the same downward rotation as `DownCamera`, so the blends tested here change position
    // alone.
    VirtualCamera& Virtual(const std::string& name, Vector3 position, int priority, float blendTime) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(position);
        o.transform().SetRotation(math::Euler({90, 0, 0}));
        auto& v = o.AddComponent<VirtualCamera>();
        // Both fields are assigned after the component is attached, so anything read from them
        // during attachment would be a default.
        v.priority = priority;
        v.blendTime = blendTime;
        return v;
    }

    // Must stay above `scene`: members are initialised in the order they are declared, and the
    // scene is created from the world.
    World world;
    Scene& scene = world.CreateScene("Test");
};

TEST_F(CameraTest, ScreenCentreRayHitsTheGroundBelow) {
    // Loaded first, because the layer index and the mask below are both looked up by the name
    // "Ground".
    physics::LoadCurrentLayers("assets/layers.json");
    GameObject& ground = scene.CreateObject("ground");
    ground.layer = physics::LayerIndex("Ground");
    // The box is 1 thick and centred at y -0.5, so its top lies at y 0 and a camera at height 12
    // hits it after exactly 12.
    ground.transform().SetPosition({3, -0.5f, -7});
    ground.AddComponent<BoxCollider>().size = {30, 1, 30};
    Camera& camera = DownCamera("camera", {3, 12, -7});

    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera.ScreenPointToRay({540, 960}), physics::kInfiniteDistance,
                                 physics::LayerMask::GetMask({"Ground"}), hit));
    EXPECT_EQ(hit.gameObject(), &ground);
    EXPECT_VEC_NEAR(hit.point, Vector3(3, 0, -7));
    EXPECT_NEAR(hit.distance, 12, kTolerance);

    // The desktop window: the centre moves with the screen size.
    Screen::SetSize(540, 960);
    // Half of 540 by 960; the earlier centre pixel, (540, 960), is now a corner. Pixel y grows
    // upwards, so y 900 below lies near the top edge.
    const physics::Ray ray = camera.ScreenPointToRay({270, 480});
    EXPECT_VEC_NEAR(ray.direction, Vector3(0, -1, 0));
    // Looking down, the camera's up (and so the top of the screen) points towards +z.
    EXPECT_GT(camera.ScreenPointToRay({270, 900}).direction.z, 0.1f);
}

TEST_F(CameraTest, WorldToScreenPointInvertsScreenPointToRay) {
    GameObject& o = scene.CreateObject("camera");
    // An off-origin position with both pitch and yaw mixes the axes, so a swapped axis or a
    // forgotten offset cannot cancel out.
    o.transform().SetPosition({1, 8, 4});
    o.transform().SetRotation(math::Euler({35, 10, 0}));
    Camera& camera = o.AddComponent<Camera>();
    camera.fieldOfView = 50;
    for (Vector2 pixel : {Vector2(540, 960), Vector2(0, 0), Vector2(1080, 1920), Vector2(200, 1500)}) {
        const physics::Ray ray = camera.ScreenPointToRay(pixel);
        // The distance of 7 is arbitrary: every point along a pixel's ray in front of the camera
        // has to project back to that pixel.
        const Vector3 screen = camera.WorldToScreenPoint(ray.GetPoint(7));
        EXPECT_NEAR(screen.x, pixel.x, 0.05f);
        EXPECT_NEAR(screen.y, pixel.y, 0.05f);
        EXPECT_GT(screen.z, 0);
    }
    // The sign of z tells front from behind, so callers must look at it before using x and y.
    EXPECT_LE(camera.WorldToScreenPoint(o.transform().position() - o.transform().forward()).z, 0)
        << "a point behind the camera";
    // Works through the main camera, which here is the only one in the scene, and gives an empty
    // result for a point behind it.
    EXPECT_FALSE(Camera::MainWorldToScreen(o.transform().position() - o.transform().forward()));
    ASSERT_TRUE(Camera::MainWorldToScreen(camera.ScreenPointToRay({100, 200}).GetPoint(3)));
}

TEST_F(CameraTest, MainIsTheFirstShownCameraMarkedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& minimap = DownCamera("minimap", {0, 50, 0});
    // A new camera counts as main unless told otherwise, which is why `first` and `second` below
    // need no setting.
    minimap.isMain = false;
    EXPECT_EQ(Camera::main(), nullptr);

    Camera& first = DownCamera("first", {0, 10, 0});
    Camera& second = DownCamera("second", {0, 20, 0});
    // With two candidates the one created earlier wins.
    EXPECT_EQ(Camera::main(), &first);
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    first.gameObject().SetActive(true);
    // Disabling the component rules a camera out just as hiding its object does.
    second.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &first);
    world.Destroy(first.gameObject());
    // Carries out the queued destruction without stepping a frame. `first` must not be used after
    // this; `second` is still disabled, so no main camera is left.
    world.FlushDestroys();
    EXPECT_EQ(Camera::main(), nullptr);
    second.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &second);
}

TEST_F(CameraTest, ShownVirtualCameraTakesOverTheView) {
    Camera& camera = DownCamera("camera", {0, 10, 0});
    VirtualCamera& start = Virtual("startCamera", {0, 30, 5}, 10, 0);
    start.gameObject().SetActive(false);
    EXPECT_VEC_NEAR(camera.viewPosition(), Vector3(0, 10, 0));

    start.gameObject().SetActive(true);  // a blend time of 0 cuts at once
    // No frame has been stepped since the camera was shown, so the choice has to be brought up to
    // date when it is asked for.
    EXPECT_EQ(camera.liveVirtualCamera(), &start);
    EXPECT_VEC_NEAR(camera.viewPosition(), Vector3(0, 30, 5));
    EXPECT_VEC_NEAR(camera.ScreenPointToRay({540, 960}).origin, Vector3(0, 30, 5));

    // Priority decides among shown ones; on a tie the one shown last.
    VirtualCamera& high = Virtual("high", {0, 40, 0}, 20, 0);
    // `start` is still shown with priority 10, so 20 wins on priority alone.
    EXPECT_VEC_NEAR(camera.viewPosition(), Vector3(0, 40, 0));
    high.gameObject().SetActive(false);
    // Has the same priority as `start` but was shown later, so it takes over until it is hidden.
    VirtualCamera& tie = Virtual("tie", {0, 50, 0}, 10, 0);
    EXPECT_EQ(camera.liveVirtualCamera(), &tie);
    tie.gameObject().SetActive(false);
    EXPECT_EQ(camera.liveVirtualCamera(), &start);

    start.gameObject().SetActive(false);
    EXPECT_EQ(camera.liveVirtualCamera(), nullptr);
    EXPECT_VEC_NEAR(camera.viewPosition(), Vector3(0, 10, 0));
    // The camera's own transform was never moved by the virtual cameras.
    EXPECT_VEC_NEAR(camera.transform().position(), Vector3(0, 10, 0));
}

TEST_F(CameraTest, ViewBlendsOverTheBlendTimeOnTheFrameClock) {
    Camera& camera = DownCamera("camera", {0, 10, 0});
    // Gives the camera a frame of its own view first, so there is something to blend from.
    world.Step(0.1f);
    VirtualCamera& start = Virtual("startCamera", {0, 30, 0}, 10, 1.0f);
    // The blend begins at the end of this step, so its 0.5 s does not count. The next step reaches
    // half of the 1 s blend: 10 + 0.5 * 20 = 20. The third completes it at 30.
    world.Step(0.5f);  // noticed in the LateUpdate of this frame, with nothing cast
    world.Step(0.5f);
    EXPECT_VEC_NEAR(camera.viewPosition(), Vector3(0, 20, 0));  // half way through the blend
    world.Step(0.5f);
    EXPECT_VEC_NEAR(camera.viewPosition(), Vector3(0, 30, 0));

    // Hidden again: back over the blend time of the camera that was live.
    start.gameObject().SetActive(false);
    // This step again only notices the change; the second one brings the blend to a quarter, 30 -
    // 0.25 * 20 = 25. A quarter shows that the blend is linear, which the half-way point could
    // not, since an eased curve may pass through it too.
    world.Step(0.25f);
    world.Step(0.25f);
    EXPECT_VEC_NEAR(camera.viewPosition(), Vector3(0, 25, 0));
    // Takes the blend to 1.25 s of its 1 s, so it must stop at the end instead of running past 10.
    world.Step(1.0f);
    EXPECT_VEC_NEAR(camera.viewPosition(), Vector3(0, 10, 0));
}

}  // namespace
}  // namespace platform
