// Navigation through our wrapper (NavMeshBuilder, NavWorld) against the bare library calls with
// the same configuration, on a location shaped like the game's: a 24 x 80 ground, a few rocks and
// walls, and a ledge 2 high that nothing reaches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "DetourNavMeshQuery.h"
#include "Recast.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavWorld.h"

namespace {

using platform::NavAgentHandle;
using platform::NavGeometry;
using platform::NavMeshConfig;
using platform::NavPath;
using platform::NavWorld;
using platform::Vector3;

const NavGeometry& Location() {
    static const NavGeometry geometry = [] {
        NavGeometry g;
        g.AddBox({0, -0.5f, -30}, {24, 1, 80});                               // ground, z from -70 to 10
        g.AddBox({-4, 1, -12}, {10, 2, 1});                                   // wall across the first step
        g.AddBox({5, 1, -35}, {8, 2, 1}, platform::math::Euler({0, 30, 0}));  // a turned wall
        g.AddBox({-6, 0.75f, -50}, {3, 1.5f, 3});                             // rocks
        g.AddBox({7, 0.75f, -22}, {2, 1.5f, 2});
        g.AddBox({0, 0.75f, -60}, {4, 1.5f, 2});
        g.AddBox({8, 1, 2}, {6, 2, 6});  // the ledge
        return g;
    }();
    return geometry;
}

// The wrapper's defaults, as the bare Recast configuration they turn into.
rcConfig BareConfig(const NavMeshConfig& c, const NavGeometry& g) {
    rcConfig rc{};
    rc.cs = c.cellSize;
    rc.ch = c.cellHeight;
    rc.walkableSlopeAngle = c.agentMaxSlope;
    rc.walkableHeight = static_cast<int>(std::ceil(c.agentHeight / c.cellHeight - 1e-4f));
    rc.walkableClimb = static_cast<int>(std::floor(c.agentMaxClimb / c.cellHeight + 1e-4f));
    rc.walkableRadius = static_cast<int>(std::ceil(c.agentRadius / c.cellSize - 1e-4f));
    rc.maxEdgeLen = static_cast<int>(c.maxEdgeLength / c.cellSize);
    rc.maxSimplificationError = c.maxEdgeError;
    rc.minRegionArea = static_cast<int>(c.minRegionArea / (c.cellSize * c.cellSize));
    rc.mergeRegionArea = static_cast<int>(c.mergeRegionArea / (c.cellSize * c.cellSize));
    rc.maxVertsPerPoly = c.maxVertsPerPolygon;
    rc.detailSampleDist = c.detailSampleDistance;
    rc.detailSampleMaxError = c.detailSampleMaxError;
    rcCalcBounds(&g.vertices[0].x, static_cast<int>(g.vertices.size()), rc.bmin, rc.bmax);
    rc.bmax[1] += c.agentHeight;
    rcCalcGridSize(rc.bmin, rc.bmax, rc.cs, &rc.width, &rc.height);
    return rc;
}

// The standard single-tile Recast pipeline, then packed and loaded into a Detour mesh.
dtNavMesh* BareBuild(const NavGeometry& g, const rcConfig& rc, const NavMeshConfig& c) {
    rcContext ctx(false);
    const float* verts = &g.vertices[0].x;
    const int nv = static_cast<int>(g.vertices.size());
    const int* tris = reinterpret_cast<const int*>(g.indices.data());
    const int nt = static_cast<int>(g.indices.size() / 3);
    std::vector<unsigned char> areas(nt, RC_NULL_AREA);

    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, rc.width, rc.height, rc.bmin, rc.bmax, rc.cs, rc.ch);
    rcMarkWalkableTriangles(&ctx, rc.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
    rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *solid, rc.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&ctx, rc.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, rc.walkableHeight, rc.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, rc.walkableHeight, *solid);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, rc.walkableHeight, rc.walkableClimb, *solid, *chf);
    rcFreeHeightField(solid);
    rcErodeWalkableArea(&ctx, rc.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, rc.minRegionArea, rc.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, rc.maxSimplificationError, rc.maxEdgeLen, *cset);
    rcPolyMesh* pm = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, rc.maxVertsPerPoly, *pm);
    rcPolyMeshDetail* dm = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pm, *chf, rc.detailSampleDist, rc.detailSampleMaxError, *dm);
    for (int i = 0; i < pm->npolys; ++i)
        pm->flags[i] = 1;

    dtNavMeshCreateParams p{};
    p.verts = pm->verts;
    p.vertCount = pm->nverts;
    p.polys = pm->polys;
    p.polyAreas = pm->areas;
    p.polyFlags = pm->flags;
    p.polyCount = pm->npolys;
    p.nvp = pm->nvp;
    p.detailMeshes = dm->meshes;
    p.detailVerts = dm->verts;
    p.detailVertsCount = dm->nverts;
    p.detailTris = dm->tris;
    p.detailTriCount = dm->ntris;
    p.walkableHeight = c.agentHeight;
    p.walkableRadius = c.agentRadius;
    p.walkableClimb = c.agentMaxClimb;
    rcVcopy(p.bmin, pm->bmin);
    rcVcopy(p.bmax, pm->bmax);
    p.cs = rc.cs;
    p.ch = rc.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    dtCreateNavMeshData(&p, &data, &size);
    dtNavMesh* mesh = dtAllocNavMesh();
    mesh->init(data, size, DT_TILE_FREE_DATA);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pm);
    rcFreePolyMeshDetail(dm);
    return mesh;
}

// --- Build ---------------------------------------------------------------------------------

void BM_BuildWrapper(benchmark::State& state) {
    for (auto _ : state) {
        auto result = platform::NavMeshBuilder::Build(Location(), {});
        benchmark::DoNotOptimize(result.mesh.get());
    }
}
BENCHMARK(BM_BuildWrapper)->Unit(benchmark::kMillisecond);

// The whole rebuild a level start does: mesh, path query and crowd made ready.
void BM_BuildWorld(benchmark::State& state) {
    NavWorld world;
    for (auto _ : state)
        world.Build(Location());
}
BENCHMARK(BM_BuildWorld)->Unit(benchmark::kMillisecond);

void BM_BuildBare(benchmark::State& state) {
    const NavMeshConfig config;
    const rcConfig rc = BareConfig(config, Location());
    for (auto _ : state) {
        dtNavMesh* mesh = BareBuild(Location(), rc, config);
        benchmark::DoNotOptimize(mesh);
        dtFreeNavMesh(mesh);
    }
}
BENCHMARK(BM_BuildBare)->Unit(benchmark::kMillisecond);

// --- One path query ------------------------------------------------------------------------

// From the first step round the wall to the far end.
const Vector3 kFrom{-8, 0, 5};
const Vector3 kTo{2, 0, -66};

void BM_PathWrapper(benchmark::State& state) {
    NavWorld world;
    world.Build(Location());
    NavPath path;
    for (auto _ : state) {
        world.CalculatePath(kFrom, kTo, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_PathWrapper)->Unit(benchmark::kMicrosecond);

// The points round a target on the ledge that a unit on the ground can walk to, over the disc of
// an archer's reach (7.7, grid 0.5) and of a swordsman's (1.3, grid 0.2): what an approach to a
// target no path reaches costs, once a second at most per unit.
void BM_ReachableSamples(benchmark::State& state) {
    NavWorld world;
    world.Build(Location());
    const float reach = static_cast<float>(state.range(0)) / 10;
    const float spacing = std::clamp(reach / 8, 0.2f, 0.5f);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto samples = world.ReachableSamples({-2, 0, -4}, {8, 2, 2}, reach, spacing);
        found = samples.size();
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["samples"] = static_cast<double>(found);
}
BENCHMARK(BM_ReachableSamples)->Arg(77)->Arg(13)->Unit(benchmark::kMicrosecond);

void BM_PathBare(benchmark::State& state) {
    NavWorld world;  // the same mesh, queried directly
    world.Build(Location());
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(world.Mesh()->Detour(), 2048);
    dtQueryFilter filter;
    const float ext[3] = {2, 4, 2};
    std::vector<dtPolyRef> polys(1024);
    std::vector<float> corners(3 * 256);
    int ncorners = 0;
    for (auto _ : state) {
        dtPolyRef startRef = 0, endRef = 0;
        float start[3], end[3];
        query->findNearestPoly(&kFrom.x, ext, &filter, &startRef, start);
        query->findNearestPoly(&kTo.x, ext, &filter, &endRef, end);
        int npolys = 0;
        query->findPath(startRef, endRef, start, end, &filter, polys.data(), &npolys, 1024);
        query->findStraightPath(start, end, polys.data(), npolys, corners.data(), nullptr, nullptr, &ncorners,
                                256);
        benchmark::DoNotOptimize(corners.data());
    }
    state.counters["corners"] = ncorners;
    dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_PathBare)->Unit(benchmark::kMicrosecond);

// --- Crowd update --------------------------------------------------------------------------
// Each iteration is one 60 Hz frame of N agents walking lanes along the location, crossing each
// other's. "retarget" agents chase a point that runs ahead of them along their lane and set it as
// their destination every frame, as a unit following a target does. To keep both sides doing the
// same work, nobody arrives: every 4 s (untimed) the agents are put back at their lane starts.
// Time is reported per agent.

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEpisodeFrames = 240;

struct Lane {
    Vector3 start, end;
};

Lane LaneOf(int i, int n) {
    const int rows = std::max(1, (n + 11) / 12);
    const float column = static_cast<float>(i % 12) / 11.0f;
    const float z = 8.0f - 76.0f * static_cast<float>(i / 12) / static_cast<float>(rows);
    // Lanes run the long way (at least 38 units) and from one side to the other.
    return {{-10.5f + 21.0f * column, 0, z}, {10.5f - 21.0f * column, 0, z > -30 ? -68.0f : 8.0f}};
}

// The chased point: 10 ahead of the lane start, running on at 2 units per second (the agents
// walk at 3.5, so they close in without reaching it within an episode).
Vector3 Chased(const Lane& lane, int frame) {
    const Vector3 along = platform::math::Normalized(lane.end - lane.start);
    return lane.start + along * (10.0f + 2.0f * kFrame * static_cast<float>(frame));
}

void PerAgent(benchmark::State& state, int n) {
    state.counters["per_agent"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CrowdWrapper(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool retarget = state.range(1) != 0;
    platform::NavWorldConfig config;
    config.initialAgentCapacity = 256;
    NavWorld world(config);
    world.Build(Location());
    std::vector<NavAgentHandle> agents;
    for (int i = 0; i < n; ++i)
        agents.push_back(world.AddAgent(LaneOf(i, n).start));
    int frame = kEpisodeFrames;
    for (auto _ : state) {
        if (frame == kEpisodeFrames) {
            state.PauseTiming();
            for (int i = 0; i < n; ++i) {
                world.Warp(agents[i], LaneOf(i, n).start);
                world.SetDestination(agents[i], retarget ? Chased(LaneOf(i, n), 0) : LaneOf(i, n).end);
            }
            frame = 0;
            state.ResumeTiming();
        }
        ++frame;
        if (retarget) {
            for (int i = 0; i < n; ++i)
                world.SetDestination(agents[i], Chased(LaneOf(i, n), frame));
        }
        world.Update(kFrame);
    }
    PerAgent(state, n);
}

// The same on a bare dtCrowd. Without retargeting the crowd plans through its own request queue;
// retargeting plans synchronously into the corridor, as the wrapper does, since a queued request
// made every frame never completes.
void BM_CrowdBare(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool retarget = state.range(1) != 0;
    NavWorld world;  // for the mesh only
    world.Build(Location());
    dtNavMesh* mesh = world.Mesh()->Detour();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(256, 0.5f, mesh);
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 2048);
    dtQueryFilter filter;
    const float ext[3] = {2, 4, 2};

    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = 6.0f;
    params.pathOptimizationRange = 15.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO;
    std::vector<int> agents(n, -1);
    std::vector<dtPolyRef> polys(255);
    auto planAtOnce = [&](int i, const Vector3& to) {
        dtCrowdAgent* ag = crowd->getEditableAgent(agents[i]);
        dtPolyRef endRef = 0;
        float end[3];
        query->findNearestPoly(&to.x, ext, &filter, &endRef, end);
        int npolys = 0;
        query->findPath(ag->corridor.getFirstPoly(), endRef, ag->npos, end, &filter, polys.data(), &npolys,
                        255);
        if (npolys == 0)
            return;
        ag->corridor.setCorridor(end, polys.data(), npolys);
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        ag->targetRef = polys[npolys - 1];
        dtVcopy(ag->targetPos, end);
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
        ag->targetReplanTime = 0;
    };
    int frame = kEpisodeFrames;
    for (auto _ : state) {
        if (frame == kEpisodeFrames) {
            state.PauseTiming();
            for (int i = 0; i < n; ++i) {
                const Lane lane = LaneOf(i, n);
                if (agents[i] >= 0)
                    crowd->removeAgent(agents[i]);
                agents[i] = crowd->addAgent(&lane.start.x, &params);
                if (retarget) {
                    planAtOnce(i, Chased(lane, 0));
                } else {
                    dtPolyRef ref = 0;
                    float nearest[3];
                    query->findNearestPoly(&lane.end.x, ext, &filter, &ref, nearest);
                    crowd->requestMoveTarget(agents[i], ref, nearest);
                }
            }
            frame = 0;
            state.ResumeTiming();
        }
        ++frame;
        if (retarget) {
            for (int i = 0; i < n; ++i)
                planAtOnce(i, Chased(LaneOf(i, n), frame));
        }
        crowd->update(kFrame, nullptr);
    }
    PerAgent(state, n);
    dtFreeNavMeshQuery(query);
    dtFreeCrowd(crowd);
}

void CrowdArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"agents", "retarget"});
    for (int retarget : {0, 1})
        for (int n : {10, 50, 200})
            b->Args({n, retarget});
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_CrowdWrapper)->Apply(CrowdArgs);
BENCHMARK(BM_CrowdBare)->Apply(CrowdArgs);

}  // namespace

BENCHMARK_MAIN();
