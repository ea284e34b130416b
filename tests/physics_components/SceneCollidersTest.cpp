// Colliders and cameras as level designers write them: through a scene file and the loader.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/camera/Camera.h"
#include "platform/camera/RegisterCameraComponents.h"
#include "platform/core/World.h"
#include "platform/physics/components/PhysicsWorld.h"
#include "platform/physics/components/RegisterPhysicsComponents.h"
#include "platform/scenes/SceneLoader.h"

namespace platform {
namespace {

// Laid out so that the expected heights follow from the fields. The camera looks straight down
// from y = 12. The ground's top is at -0.5 + 0.5 = 0. The capsule is 2 high and raised by 1, so it
// spans 0 to 2; left at its object's origin it would end at 1. The rock has two colliders on one
// object: a sphere with its top at 1 and a triangle at height 3.
constexpr const char* kScene = R"({ "objects": [
  { "id": "camera", "position": [0, 12, 0], "rotationEuler": [90, 0, 0],
    "components": [ { "type": "Camera", "fieldOfView": 50 } ] },
  { "id": "ground", "layer": "Ground", "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
  { "id": "hero", "position": [0, 0, 0],
    "children": [ { "id": "picker", "name": "picker", "layer": "Raycast",
                    "components": [ { "type": "CapsuleCollider", "radius": 0.4, "height": 2,
                                      "center": [0, 1, 0] } ] } ] },
  { "id": "rock", "layer": "Obstacle", "position": [4, 0, 0],
    "components": [ { "type": "SphereCollider", "radius": 1 },
                    { "type": "MeshCollider", "mesh": "", "vertices": [[-1, 3, -1], [1, 3, -1], [0, 3, 1]],
                      "indices": [0, 1, 2] } ] } ] })";

TEST(SceneCollidersTest, ColliderAndCameraFieldsLoadFromAScene) {
    // The scene loads from a directory of its own under the system's temporary one. A directory
    // left over from an earlier run does no harm: creating it again succeeds and the layer file is
    // overwritten.
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("skyhand-scene-colliders-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file("assets/layers.json", dir / "layers.json",
                               std::filesystem::copy_options::overwrite_existing);
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file before the loader opens it.
    std::ofstream(dir / "Field.skene") << kScene;
    // The scene refers to layers by name, so the table must be in place before the scene is
    // loaded.
    physics::LoadCurrentLayers(dir / "layers.json");

    // Component types in the scene are text; both registrations must run before loading so that
    // the loader can turn them into components.
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    RegisterCameraComponents(registry);
    World world;
    {
        // The inner scope ends the loader's life before the directory is deleted.
        SceneLoader loader(world, registry, AssetRoot(dir));
        loader.LoadSingle("Field");
        world.Step();

        Camera* camera = Camera::main();
        // Stops here on null, because the camera is dereferenced in all that follows.
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->fieldOfView, 50);
        RaycastHit hit;
        // With (540, 960) as the middle of the screen the ray drops straight down from the camera,
        // through the hero's capsule and on to the ground.
        ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay({540, 960}), physics::kInfiniteDistance,
                                     physics::LayerMask::GetMask({"Raycast"}), hit));
        EXPECT_EQ(hit.gameObject()->name, "picker");
        EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f) << "capsule raised by its center";
        // The same ray with another mask passes the capsule and reaches the floor beneath it.
        ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay({540, 960}), physics::kInfiniteDistance,
                                     physics::LayerMask::GetMask({"Ground"}), hit));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        // Both of the rock's colliders lie under x = 4; the triangle at 3 is met before the
        // sphere's top at 1, which shows that the listed vertices were loaded.
        ASSERT_TRUE(Physics::Raycast(Vector3(4, 20, 0), Vector3(0, -1, 0), physics::kInfiniteDistance,
                                     physics::LayerMask::GetMask({"Obstacle"}), hit));
        EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f) << "the triangle above the sphere";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
