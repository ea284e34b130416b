// The cost of a component-level ray cast on a battlefield of N units, each with a picking
// collider on "Raycast" and a body on "Unit", that all move between casts (the worst case for
// the lazy sync).
//
// Release build, this machine (15 cores, one used), per cast:
//   units                            20        100       400
//   line of sight ("Ground")      0.28 us    1.4 us    4.0 us   (moving the units included)
//   pick ("Raycast"), all moved   11.7 us   49 us    196 us     (one Bullet pose push each)
//   pick, nothing moved            1.2 us    6.6 us   27 us     (pose read and compared)
// So casts on layers that hold few colliders stay cheap however crowded the field, and the hand's
// one or two casts a frame cost a fraction of a millisecond even with 400 units.

#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/physics/components/Collider.h"
#include "platform/physics/components/PhysicsWorld.h"

namespace {

using namespace platform;

struct Field {
    explicit Field(int units) {
        physics::LoadCurrentLayers("assets/layers.json");
        GameObject& ground = scene.CreateObject("ground");
        ground.layer = physics::LayerIndex("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {60, 1, 200};
        for (int i = 0; i < units; ++i) {
            GameObject& unit = scene.CreateObject("unit");
            unit.layer = physics::LayerIndex("Unit");
            unit.transform().SetPosition(
                {static_cast<float>(i % 20) * 2 - 20, 0, -static_cast<float>(i / 20) * 2});
            unit.AddComponent<CapsuleCollider>();
            GameObject& picker = scene.CreateObject("picker", &unit);
            picker.layer = physics::LayerIndex("Raycast");
            picker.transform().SetLocalPosition({0, 1, 0});
            picker.AddComponent<BoxCollider>().size = {1, 2, 1};
            roots.push_back(&unit.transform());
        }
    }
    void MoveAll(float t) {
        for (std::size_t i = 0; i < roots.size(); ++i) {
            Vector3 p = roots[i]->localPosition();
            p.x += 0.001f * t;
            roots[i]->SetLocalPosition(p);
        }
    }

    World world;
    Scene& scene = world.CreateScene("Bench");
    std::vector<Transform*> roots;
};

// A shooter's line of sight: only the ground's colliders are synced.
void BM_LineOfSightCastWhileUnitsMove(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    const auto mask = physics::LayerMask::GetMask({"Ground"});
    float t = 0;
    for (auto _ : state) {
        field.MoveAll(t += 1);
        benchmark::DoNotOptimize(Physics::Raycast(Vector3(0, 1, 5), Vector3(0, 0, -1), 30, mask));
    }
}
BENCHMARK(BM_LineOfSightCastWhileUnitsMove)->Arg(20)->Arg(100)->Arg(400);

// The hand's pick: every picking collider moved since the last cast is pushed again.
void BM_PickCastWhileUnitsMove(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    const auto mask = physics::LayerMask::GetMask({"Raycast"});
    float t = 0;
    for (auto _ : state) {
        field.MoveAll(t += 1);
        benchmark::DoNotOptimize(
            Physics::Raycast(Vector3(0, 30, -1), Vector3(0, -1, 0), physics::kInfiniteDistance, mask));
    }
}
BENCHMARK(BM_PickCastWhileUnitsMove)->Arg(20)->Arg(100)->Arg(400);

// Many casts in one frame with nothing moving between them (the ranged searches of one frame).
void BM_PickCastNothingMoved(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    const auto mask = physics::LayerMask::GetMask({"Raycast"});
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Physics::Raycast(Vector3(0, 30, -1), Vector3(0, -1, 0), physics::kInfiniteDistance, mask));
}
BENCHMARK(BM_PickCastNothingMoved)->Arg(20)->Arg(100)->Arg(400);

}  // namespace

BENCHMARK_MAIN();
