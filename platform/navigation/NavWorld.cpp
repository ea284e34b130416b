// NavWorld: the mesh and the path queries over it. Agents are in NavWorldAgents.cpp.
#include "platform/navigation/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/log/Log.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/detail/JumpLinks.h"
#include "platform/navigation/detail/NavWorldImpl.h"

namespace platform {

using nav_detail::Floats;
using nav_detail::ToVector3;

NavWorld::NavWorld(const NavWorldConfig& config) : impl_(std::make_unique<Impl>()) {
    impl_->config = config;
    impl_->config.initialAgentCapacity = std::max(1, config.initialAgentCapacity);
    // Written as a negated comparison so that NaN gets the fallback as well as zero and negative
    // steps.
    if (!(impl_->config.maxStep > 0))
        impl_->config.maxStep = 0.1f;
    // The end of a path is searched for with the same box as its start. The other limits of
    // endSearch depend on the mesh and are filled in by SetMesh.
    impl_->endSearch.nearHalfExtents = config.queryHalfExtents;
}

NavWorld::~NavWorld() {
    // The crowd and the query point into the mesh: they go first.
    impl_->crowd.reset();
    impl_->query.reset();
}

// Returns true for a mesh without floor too, since that is no error; ask HasMesh whether paths can
// be found.
bool NavWorld::Build(const NavGeometry& geometry, const NavMeshConfig& config, std::string* error) {
    NavMeshBuildResult result = NavMeshBuilder::Build(geometry, config);
    if (!result) {
        Log::Warning("navigation: " + result.error);
        if (error)
            *error = result.error;
    } else if (error) {
        error->clear();
    }
    // Runs after a failure as well, with a null mesh: a failed build takes the previous mesh away
    // instead of leaving it in use. Only the mesh is moved out, so result.error can still be read
    // below.
    SetMesh(std::move(result.mesh));
    return result.error.empty();
}

// Takes ownership of the mesh, and null is accepted to leave the world without one. The order
// matters: agents, crowd and query let go of the old mesh before the assignment to w.mesh destroys
// it, and the crowd is rebuilt last, once the new mesh is in place.
void NavWorld::SetMesh(std::unique_ptr<NavMesh> mesh) {
    Impl& w = *impl_;
    // Agents step off the old mesh first, keeping their places, while it still exists.
    for (NavAgentSlot& slot : w.slots) {
        if (slot.used)
            w.Detach(slot);
    }
    w.crowd.reset();
    w.query.reset();
    // Polygon references mean something only in the mesh they came from, so nothing found on the
    // old one may be kept.
    w.nearest.Clear();
    ++w.meshGeneration;
    w.mesh = std::move(mesh);

    if (w.mesh && !w.mesh->Empty()) {
        w.query.reset(dtAllocNavMeshQuery());
        // If the query cannot be set up it is dropped, not kept half initialised. The mesh itself
        // stays, so Mesh() still returns it.
        if (!w.query || dtStatusFailed(w.query->init(w.mesh->Detour(), kQueryNodes))) {
            Log::Warning("navigation: could not make a path query for the navmesh");
            w.query.reset();
        }
        const NavMeshConfig& c = w.mesh->Config();
        w.endSearch.meshMin = w.mesh->BoundsMin();
        w.endSearch.meshMax = w.mesh->BoundsMax();
        // Floor is cut back from walls by the agent's radius, rounded up to whole cells, so a
        // point against a wall can lie about this far from the mesh. The default configuration
        // gives 0.5 + 0.25 = 0.75 across and 0.4 + 0.1 = 0.5 up.
        w.endSearch.reachAcross = c.agentRadius + c.cellSize;
        w.endSearch.reachUp = c.agentMaxClimb + c.cellHeight;
    }
    // Takes the larger of the two capacities, so a change of mesh never shrinks the crowd.
    w.RebuildCrowd(std::max(w.crowdCapacity, w.config.initialAgentCapacity));
}

bool NavWorld::HasMesh() const {
    return impl_->Usable();
}

const NavMesh* NavWorld::Mesh() const {
    return impl_->mesh.get();
}

NavPath NavWorld::CalculatePath(const Vector3& from, const Vector3& to) const {
    NavPath path;
    CalculatePath(from, to, path);
    return path;
}

NavPathStatus NavWorld::CalculatePath(const Vector3& from, const Vector3& to, NavPath& path) const {
    const std::optional<NavPathStart> start = PathStart(from);
    if (!start) {
        path.Clear();
        return path.status;
    }
    return CalculatePath(*start, to, path);
}

// Doing this once and passing the result to CalculatePath saves the start search when many paths
// leave from one place. A polygon of 0 means that nothing lay within the query box.
std::optional<NavPathStart> NavWorld::PathStart(const Vector3& from) const {
    const Impl& w = *impl_;
    if (!w.Usable() || !math::IsFinite(from))
        return std::nullopt;
    NavPathStart start;
    start.polygon = w.nearest.Nearest(*w.query, w.filter, from, w.config.queryHalfExtents, &start.point);
    if (!start.polygon)
        return std::nullopt;
    return start;
}

// PlanPolygons writes the chain of polygons into w.polys, then findStraightPath pulls a line tight
// through it into w.corners. Both buffers belong to the world and are overwritten by each call,
// even though the method is const, so calls on one world must not overlap. The path is cleared
// first, which is why every early return reports Invalid.
NavPathStatus NavWorld::CalculatePath(const NavPathStart& from, const Vector3& to, NavPath& path) const {
    const Impl& w = *impl_;
    path.Clear();
    if (!w.Usable() || !from.polygon || !math::IsFinite(to))
        return path.status;

    const Vector3 start = from.point;
    const dtPolyRef startRef = static_cast<dtPolyRef>(from.polygon);
    const nav_detail::PolygonPlan plan =
        nav_detail::PlanPolygons(*w.query, w.filter, w.nearest, startRef, start, to, w.endSearch,
                                 w.polys.data(), kMaxQueryPathPolygons);
    if (plan.count == 0)
        return path.status;

    int count = 0;
    float* corners = w.corners.data();
    if (dtStatusFailed(w.query->findStraightPath(Floats(start), Floats(plan.end), w.polys.data(), plan.count,
                                                 corners, nullptr, nullptr, &count, kMaxPathCorners)) ||
        count == 0)
        return path.status;
    path.corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        path.corners.push_back(ToVector3(corners + 3 * i));
    // A jump link is a polygon of its own in the chain, so counting flagged polygons counts jumps.
    // The subtraction is unsigned: a reference below the base wraps to a huge index and fails the
    // polyCount test before the table is read.
    if (w.mesh->JumpCount() > 0) {
        // One tile: a polygon's index is its reference past the tile's base.
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(w.mesh->Detour())->getTile(0);
        const dtPolyRef base = w.mesh->Detour()->getPolyRefBase(tile);
        for (int i = 0; i < plan.count; ++i) {
            const dtPolyRef index = w.polys[static_cast<std::size_t>(i)] - base;
            if (index < static_cast<dtPolyRef>(tile->header->polyCount) &&
                (tile->polys[index].flags & nav_detail::kJumpFlag) != 0)
                ++path.jumps;
        }
    }
    // A chain cut off by the size of w.polys does not reach the target either, so it counts as
    // Partial too.
    path.status = plan.partial || plan.truncated ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path.status;
}

float NavWorld::CompletePathEndReach() const {
    return impl_->endSearch.reachAcross;
}

std::optional<Vector3> NavWorld::NearestPoint(const Vector3& point) const {
    return NearestPoint(point, impl_->config.queryHalfExtents);
}

// Negative half extents are taken as their absolute values.
std::optional<Vector3> NavWorld::NearestPoint(const Vector3& point, const Vector3& halfExtents) const {
    const Impl& w = *impl_;
    if (!w.Usable() || !math::IsFinite(point) || !math::IsFinite(halfExtents))
        return std::nullopt;
    Vector3 nearest(0);
    if (!w.nearest.Nearest(*w.query, w.filter, point, glm::abs(halfExtents), &nearest))
        return std::nullopt;
    return nearest;
}

// The search works on a box and can return a point outside it, because Detour picks candidates by
// their polygons' bounds. The tests below narrow that to an upright cylinder: with radius 1, a
// point off by 0.9 in both x and z is 1.27 away and refused. Only the one nearest point is tested;
// no second is looked for.
std::optional<Vector3> NavWorld::NearestPointWithin(const Vector3& point, float radius,
                                                    float halfHeight) const {
    const std::optional<Vector3> nearest = NearestPoint(point, {radius, halfHeight, radius});
    if (!nearest || std::hypot(nearest->x - point.x, nearest->z - point.z) > std::abs(radius) ||
        std::abs(nearest->y - point.y) > std::abs(halfHeight))
        return std::nullopt;
    return nearest;
}

// Works in two passes: a flood from the start collects the connected polygons with their costs,
// then a grid of probes over the disc keeps the spots that land on one of them. Unusable input
// gives an empty list.
std::vector<NavWorld::ReachableSample> NavWorld::ReachableSamples(const Vector3& from, const Vector3& center,
                                                                  float radius, float spacing,
                                                                  float heightRange, bool jumps) const {
    const Impl& w = *impl_;
    std::vector<ReachableSample> samples;
    if (!w.Usable() || !math::IsFinite(from) || !math::IsFinite(center) || !(radius >= 0) ||
        !std::isfinite(radius) || !(spacing > 0) || !(heightRange >= 0))
        return samples;
    const std::optional<NavPathStart> pathStart = PathStart(from);
    if (!pathStart)
        return samples;
    const Vector3 start = pathStart->point;
    const dtPolyRef startRef = static_cast<dtPolyRef>(pathStart->polygon);

    // Every polygon connected to the start within reach of the disc, with the cost of getting
    // there (Detour's search measures between polygon edge midpoints: a lower bound of the walk).
    // The jump links are polygons of their own to the search.
    const int capacity = std::min(w.mesh->PolygonCount() + w.mesh->JumpCount(), kQueryNodes);
    std::vector<dtPolyRef> refs(static_cast<std::size_t>(capacity));
    std::vector<float> costs(static_cast<std::size_t>(capacity));
    int found = 0;
    // The circle is centred on the start and must cover the whole disc: a centre 10 away with
    // radius 5 gives 16. The flood does not leave this circle, so a spot whose only way in leads
    // outside it is not found.
    const float reach = std::hypot(center.x - start.x, center.z - start.z) + radius + 1;
    // A copy, because w.filter serves the other queries and must keep letting jumps through.
    dtQueryFilter filter = w.filter;
    if (!jumps)
        filter.setExcludeFlags(nav_detail::kJumpFlag);
    w.query->findPolysAroundCircle(startRef, Floats(start), reach, &filter, refs.data(), nullptr,
                                   costs.data(), &found, capacity);
    if (found <= 0)
        return samples;
    std::unordered_map<dtPolyRef, float> reachable;
    for (int i = 0; i < found; ++i)
        reachable.emplace(refs[static_cast<std::size_t>(i)], costs[static_cast<std::size_t>(i)]);

    // With radius 2.5 and spacing 1 this is 2, a grid of 5 x 5 probes. The four corners have dx *
    // dx + dz * dz = 8, more than 6.25, and are skipped, which leaves 21. A radius of 0 still
    // probes the centre.
    const int steps = static_cast<int>(std::floor(radius / spacing));
    const Vector3 halfExtents(spacing / 2, heightRange, spacing / 2);
    for (int iz = -steps; iz <= steps; ++iz) {
        for (int ix = -steps; ix <= steps; ++ix) {
            const float dx = static_cast<float>(ix) * spacing, dz = static_cast<float>(iz) * spacing;
            if (dx * dx + dz * dz > radius * radius)
                continue;
            const Vector3 probe(center.x + dx, center.y, center.z + dz);
            Vector3 onMesh(0);
            const dtPolyRef ref = nav_detail::NearestPolygon(*w.query, w.filter, probe, halfExtents, &onMesh);
            const auto entry = reachable.find(ref);
            if (!ref || entry == reachable.end())
                continue;
            // The nearest point may lie beyond this probe's own square. Keeping it would sample
            // floor that belongs to a neighbouring probe, or the same edge several times.
            if (std::abs(onMesh.x - probe.x) > spacing / 2 || std::abs(onMesh.z - probe.z) > spacing / 2)
                continue;
            // The cost is 0 for all of the start polygon, so the straight distance stands in when
            // it is larger: a spot 6 away on that polygon gets 6.
            samples.push_back({onMesh, std::max(entry->second, math::Distance(start, onMesh))});
        }
    }
    // Spots on one polygon often share its cost, so ties are settled by straight distance from the
    // start.
    std::sort(samples.begin(), samples.end(), [&](const ReachableSample& a, const ReachableSample& b) {
        if (a.walking != b.walking)
            return a.walking < b.walking;
        return math::Distance(start, a.point) < math::Distance(start, b.point);
    });
    return samples;
}

// Picks the jump whose upper end is cheapest to walk to. Links that start where only another jump
// leads are left out, because the flood excludes jumps. Gives nothing when no link can be reached.
std::optional<NavWorld::Jump> NavWorld::WayDown(const Vector3& from) const {
    const Impl& w = *impl_;
    if (!w.Usable() || w.mesh->JumpCount() == 0 || !math::IsFinite(from))
        return std::nullopt;
    const std::optional<NavPathStart> pathStart = PathStart(from);
    if (!pathStart)
        return std::nullopt;
    // Every polygon it can walk to without jumping, with the cost of getting there.
    dtQueryFilter walking = w.filter;
    walking.setExcludeFlags(nav_detail::kJumpFlag);
    const int capacity = std::min(w.mesh->PolygonCount() + w.mesh->JumpCount(), kQueryNodes);
    std::vector<dtPolyRef> refs(static_cast<std::size_t>(capacity));
    std::vector<float> costs(static_cast<std::size_t>(capacity));
    int found = 0;
    // The diagonal of the mesh's bounds, so the circle covers the whole mesh wherever on it the
    // start lies.
    const float everywhere = math::Distance(w.mesh->BoundsMin(), w.mesh->BoundsMax()) + 1;
    w.query->findPolysAroundCircle(static_cast<dtPolyRef>(pathStart->polygon), Floats(pathStart->point),
                                   everywhere, &walking, refs.data(), nullptr, costs.data(), &found,
                                   capacity);
    std::unordered_map<dtPolyRef, float> reachable;
    for (int i = 0; i < found; ++i)
        reachable.emplace(refs[static_cast<std::size_t>(i)], costs[static_cast<std::size_t>(i)]);

    // A link's first link (edge 0) leads to the polygon it starts on.
    const dtNavMesh& detour = *w.mesh->Detour();
    const dtMeshTile* tile = detour.getTile(0);
    std::optional<Jump> best;
    float bestCost = std::numeric_limits<float>::infinity();
    for (int c = 0; c < tile->header->offMeshConCount; ++c) {
        const dtOffMeshConnection& link = tile->offMeshCons[c];
        const dtPoly& poly = tile->polys[link.poly];
        // Follows the chain of connections of the link's polygon. Those on the other edge belong
        // to the landing side, and being able to walk there says nothing about reaching the top.
        for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            if (tile->links[l].edge != 0)
                continue;
            const auto entry = reachable.find(tile->links[l].ref);
            if (entry == reachable.end())
                continue;
            const Vector3 start = nav_detail::ToVector3(&link.pos[0]);
            // The same estimate as in ReachableSamples: the larger of the flood's cost and the
            // straight distance, so links on the start polygon are still told apart.
            const float cost = std::max(entry->second, math::Distance(pathStart->point, start));
            if (cost < bestCost) {
                bestCost = cost;
                // pos holds both ends in a row, the start in its first three floats and the
                // landing in the last three.
                best = Jump{start, nav_detail::ToVector3(&link.pos[3])};
            }
        }
    }
    return best;
}

}  // namespace platform
