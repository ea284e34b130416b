// NavWorld: the mesh and the path queries over it. Agents are in NavWorldAgents.cpp.
#include "platform/navigation/NavWorld.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/detail/NavWorldImpl.h"

namespace platform {

using nav_detail::Floats;
using nav_detail::ToVector3;

NavWorld::NavWorld(const NavWorldConfig& config) : impl_(std::make_unique<Impl>()) {
    impl_->config = config;
    impl_->config.initialAgentCapacity = std::max(1, config.initialAgentCapacity);
    if (!(impl_->config.maxStep > 0))
        impl_->config.maxStep = 0.1f;
    impl_->endSearch.nearHalfExtents = config.queryHalfExtents;
}

NavWorld::~NavWorld() {
    // The crowd and the query point into the mesh: they go first.
    impl_->crowd.reset();
    impl_->query.reset();
}

bool NavWorld::Build(const NavGeometry& geometry, const NavMeshConfig& config, std::string* error) {
    NavMeshBuildResult result = NavMeshBuilder::Build(geometry, config);
    if (!result) {
        Log::Warning("navigation: " + result.error);
        if (error)
            *error = result.error;
    } else if (error) {
        error->clear();
    }
    SetMesh(std::move(result.mesh));
    return result.error.empty();
}

void NavWorld::SetMesh(std::unique_ptr<NavMesh> mesh) {
    Impl& w = *impl_;
    // Agents step off the old mesh first, keeping their places, while it still exists.
    for (NavAgentSlot& slot : w.slots) {
        if (slot.used)
            w.Detach(slot);
    }
    w.crowd.reset();
    w.query.reset();
    w.mesh = std::move(mesh);

    if (w.mesh && !w.mesh->Empty()) {
        w.query.reset(dtAllocNavMeshQuery());
        if (!w.query || dtStatusFailed(w.query->init(w.mesh->Detour(), kQueryNodes))) {
            Log::Warning("navigation: could not make a path query for the navmesh");
            w.query.reset();
        }
        const NavMeshConfig& c = w.mesh->Config();
        w.endSearch.meshMin = w.mesh->BoundsMin();
        w.endSearch.meshMax = w.mesh->BoundsMax();
        w.endSearch.reachAcross = c.agentRadius + c.cellSize;
        w.endSearch.reachUp = c.agentMaxClimb + c.cellHeight;
    }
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
    const Impl& w = *impl_;
    path.Clear();
    if (!w.Usable() || !math::IsFinite(from) || !math::IsFinite(to))
        return path.status;

    Vector3 start(0);
    const dtPolyRef startRef =
        nav_detail::NearestPolygon(*w.query, w.filter, from, w.config.queryHalfExtents, &start);
    if (!startRef)
        return path.status;
    const nav_detail::PolygonPlan plan = nav_detail::PlanPolygons(
        *w.query, w.filter, startRef, start, to, w.endSearch, w.polys.data(), kMaxQueryPathPolygons);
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
    path.status = plan.partial || plan.truncated ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path.status;
}

std::optional<Vector3> NavWorld::NearestPoint(const Vector3& point) const {
    return NearestPoint(point, impl_->config.queryHalfExtents);
}

std::optional<Vector3> NavWorld::NearestPoint(const Vector3& point, const Vector3& halfExtents) const {
    const Impl& w = *impl_;
    if (!w.Usable() || !math::IsFinite(point) || !math::IsFinite(halfExtents))
        return std::nullopt;
    Vector3 nearest(0);
    if (!nav_detail::NearestPolygon(*w.query, w.filter, point, glm::abs(halfExtents), &nearest))
        return std::nullopt;
    return nearest;
}

}  // namespace platform
