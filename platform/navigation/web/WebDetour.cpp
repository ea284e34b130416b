// The Detour-shaped client of the web navigation module (see detour/DetourNavMesh.h): each call
// goes to NavigationModule.js, which makes it on the module.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"

extern "C" {
// Meshes, queries and crowds are known on this side by integer handles. Zero stands for no object:
// the init methods take it as failure, and the destructors skip it.
int skyhand_nav_mesh_create(const unsigned char* data, int size);
void skyhand_nav_mesh_destroy(int mesh);
// The return value is a byte count. dtNavMesh::init accepts nothing but the full size it asked
// for.
int skyhand_nav_mesh_tile(int mesh, unsigned char* out, int max);
dtPolyRef skyhand_nav_mesh_poly_base(int mesh);

int skyhand_nav_query_create(int mesh, int maxNodes);
void skyhand_nav_query_destroy(int query);
// A filter crosses to the module as two plain masks, made by Include and Exclude, so nothing else
// held in a dtQueryFilter takes part in the search.
unsigned skyhand_nav_query_nearest(int query, int include, int exclude, const float* center,
                                   const float* halfExtents, dtPolyRef* ref, float* point);
unsigned skyhand_nav_query_find_path(int query, int include, int exclude, dtPolyRef startRef,
                                     dtPolyRef endRef, const float* startPos, const float* endPos,
                                     dtPolyRef* path, int* count, int maxPath);
unsigned skyhand_nav_query_closest_point(int query, dtPolyRef ref, const float* pos, float* closest);
unsigned skyhand_nav_query_poly_height(int query, dtPolyRef ref, const float* pos, float* height);
unsigned skyhand_nav_query_straight_path(int query, const float* startPos, const float* endPos,
                                         const dtPolyRef* path, int pathSize, float* straight, int* count,
                                         int maxStraight);
unsigned skyhand_nav_query_polys_around_circle(int query, int include, int exclude, dtPolyRef startRef,
                                               const float* center, float radius, dtPolyRef* refs,
                                               float* costs, int* count, int maxResult);

int skyhand_nav_crowd_create(int mesh, int maxAgents, float maxAgentRadius);
void skyhand_nav_crowd_destroy(int crowd);
// The params are ten words, six floats and then four integers stored as bits. With write at 1 they
// go to the module; with 0 the module fills them in.
void skyhand_nav_crowd_avoidance(int crowd, int index, void* params, int write);
// Here and in the calls below, sync is the start of the whole crowd's buffer, not of one agent's
// words; the index picks the block. paramsFrom names the block holding the new agent's parameters,
// and a negative return means no agent was added.
int skyhand_nav_crowd_add_agent(int crowd, const float* pos, float* sync, int paramsFrom);
void skyhand_nav_crowd_remove_agent(int crowd, int index, float* sync);
int skyhand_nav_crowd_request_velocity(int crowd, int index, const float* vel, float* sync);
void skyhand_nav_crowd_update(int crowd, float dt, float* sync);
void skyhand_nav_corridor_set(int crowd, int index, const float* target, const dtPolyRef* path, int count,
                              float* sync);
int skyhand_nav_corridor_path(int crowd, int index, dtPolyRef* path, int maxPath);
int skyhand_nav_corridor_move(int crowd, int index, int query, int include, int exclude, const float* npos,
                              float* sync);
}

namespace {

// Detour's crowd corridors hold 256 polygons.
constexpr int kCorridorPolygons = 256;

// One agent in the sync buffer, 34 words (NavigationModule.js reads and writes the same):
//  0 npos[3], 3 vel[3], 6 radius, height, maxAcceleration, maxSpeed, collisionQueryRange,
//  pathOptimizationRange, separationWeight, 13 updateFlags, obstacleAvoidanceType,
//  queryFilterType, 16 targetState, targetRef, 18 targetPos[3], 21 targetPathqRef, targetReplan,
//  targetReplanTime, 24 active; from the module only: 25 state, 26 corridor pos[3], 29 corridor
//  target[3], 32 corridor polygon count, 33 its first polygon.
constexpr int kSyncWords = 34;

// Copies the bits without converting the number. A cast through float would damage large values
// such as polygon references: 16777217 would come back as 16777216. memcpy also avoids reading a
// float object through an integer pointer.
std::uint32_t Word(const float* words, int i) {
    std::uint32_t w;
    std::memcpy(&w, words + i, sizeof w);
    return w;
}
// The inverse of Word: the slot then holds an integer's bits, which mean nothing when read as a
// float.
void SetWord(float* words, int i, std::uint32_t w) {
    std::memcpy(words + i, &w, sizeof w);
}

// With no filter every one of the sixteen polygon flags is accepted, and Exclude below rejects
// none, so a null filter lets through any polygon that has at least one flag set.
int Include(const dtQueryFilter* filter) {
    return filter ? filter->getIncludeFlags() : 0xffff;
}
int Exclude(const dtQueryFilter* filter) {
    return filter ? filter->getExcludeFlags() : 0;
}

// Points a tile's parts into its packed data, as Detour does when it adds the tile.
bool Lay(dtMeshTile& tile) {
    // Each part starts on a four-byte boundary, so sizes round up: 5 bytes take 8, while 8 stay 8.
    const auto align = [](std::size_t n) { return (n + 3) & ~std::size_t(3); };
    // The counts that place all the other parts are read from the header, so the data must hold at
    // least a whole header before it is touched.
    if (tile.dataSize < static_cast<int>(sizeof(dtMeshHeader)))
        return false;
    unsigned char* d = tile.data;
    tile.header = reinterpret_cast<dtMeshHeader*>(d);
    const dtMeshHeader& h = *tile.header;
    // From here d moves past one part at a time, and each address depends on all the sizes before
    // it. The order is that of the packed format, and RebuildBoundsTree in RecastBuildWeb.cpp adds
    // up the same parts to find the tree; leaving one out or swapping two would shift everything
    // after it.
    d += align(sizeof(dtMeshHeader));
    tile.verts = reinterpret_cast<float*>(d);
    d += align(sizeof(float) * 3 * static_cast<std::size_t>(h.vertCount));
    tile.polys = reinterpret_cast<dtPoly*>(d);
    d += align(sizeof(dtPoly) * static_cast<std::size_t>(h.polyCount));
    tile.links = reinterpret_cast<dtLink*>(d);
    d += align(sizeof(dtLink) * static_cast<std::size_t>(h.maxLinkCount));
    tile.detailMeshes = reinterpret_cast<dtPolyDetail*>(d);
    d += align(sizeof(dtPolyDetail) * static_cast<std::size_t>(h.detailMeshCount));
    tile.detailVerts = reinterpret_cast<float*>(d);
    d += align(sizeof(float) * 3 * static_cast<std::size_t>(h.detailVertCount));
    // Detail triangles are four bytes each, so the byte pointer serves without a cast.
    tile.detailTris = d;
    d += align(4 * static_cast<std::size_t>(h.detailTriCount));
    tile.bvTree = reinterpret_cast<dtBVNode*>(d);
    // Steps over all the room the header gives the tree, including the node Detour leaves
    // unfilled; otherwise the off-mesh connections would be looked for too early.
    d += align(sizeof(dtBVNode) * static_cast<std::size_t>(h.bvNodeCount));
    tile.offMeshCons = reinterpret_cast<dtOffMeshConnection*>(d);
    d += align(sizeof(dtOffMeshConnection) * static_cast<std::size_t>(h.offMeshConCount));
    // Ending exactly at the last byte is allowed. The pointers have been set by now whatever the
    // answer is.
    return d <= tile.data + tile.dataSize;
}

// Writes words 0 to 24 of one agent's block. Words 25 to 33 belong to the module and are left as
// it last wrote them.
void Pack(const dtCrowdAgent& a, float* s) {
    dtVcopy(s, a.npos);
    dtVcopy(s + 3, a.vel);
    const float params[7] = {a.params.radius,
                             a.params.height,
                             a.params.maxAcceleration,
                             a.params.maxSpeed,
                             a.params.collisionQueryRange,
                             a.params.pathOptimizationRange,
                             a.params.separationWeight};
    // The array above follows the buffer's order, so its seven floats land in words 6 to 12;
    // reordering it would swap parameters without any error.
    std::copy_n(params, 7, s + 6);
    SetWord(s, 13, a.params.updateFlags);
    SetWord(s, 14, a.params.obstacleAvoidanceType);
    SetWord(s, 15, a.params.queryFilterType);
    SetWord(s, 16, a.targetState);
    SetWord(s, 17, a.targetRef);
    dtVcopy(s + 18, a.targetPos);
    SetWord(s, 21, a.targetPathqRef);
    SetWord(s, 22, a.targetReplan ? 1 : 0);
    s[23] = a.targetReplanTime;
    SetWord(s, 24, a.active ? 1 : 0);
}

}  // namespace

// Plain malloc and free on both sides of this pair, which is also what skyhand_nav_allocate uses,
// so a tile handed back by the module can be released through dtFree.
void* dtAlloc(std::size_t size, dtAllocHint) {
    return std::malloc(size);
}

void dtFree(void* ptr) {
    std::free(ptr);
}

// --- Meshes --------------------------------------------------------------------------------

dtNavMesh::~dtNavMesh() {
    if (handle_)
        skyhand_nav_mesh_destroy(handle_);
    // tile_.data is set by a successful init, and ownsData_ follows DT_TILE_FREE_DATA. After a
    // failed init the buffer still belongs to the caller, which is why Load frees it itself.
    if (ownsData_)
        dtFree(tile_.data);
}

dtStatus dtNavMesh::init(unsigned char* data, int dataSize, int flags) {
    // A mesh is loaded once: a second init would overwrite the handle and leave the first module
    // mesh with nobody to destroy it.
    if (handle_ || !data || dataSize <= 0)
        return DT_FAILURE | DT_INVALID_PARAM;
    handle_ = skyhand_nav_mesh_create(data, dataSize);
    if (!handle_)
        return DT_FAILURE | DT_WRONG_MAGIC;
    // Detour works in the tile's own memory, filling in its links as it loads it: the bytes here
    // follow, so a bake of this mesh is what the desktop's would be.
    if (skyhand_nav_mesh_tile(handle_, data, dataSize) != dataSize) {
        skyhand_nav_mesh_destroy(handle_);
        // Clearing the handle keeps the destructor from destroying the same module mesh twice, and
        // lets init be tried again.
        handle_ = 0;
        return DT_FAILURE | DT_INVALID_PARAM;
    }
    // The data pointer is kept, not copied, so without DT_TILE_FREE_DATA the caller must keep the
    // buffer alive as long as the mesh's tile is read.
    tile_.data = data;
    tile_.dataSize = dataSize;
    ownsData_ = (flags & DT_TILE_FREE_DATA) != 0;
    // The module took the tile, so its parts are where Detour puts them.
    Lay(tile_);
    polyRefBase_ = skyhand_nav_mesh_poly_base(handle_);
    return DT_SUCCESS;
}

dtNavMesh* dtAllocNavMesh() {
    return new dtNavMesh();
}

// Deleting runs the destructor, which releases the module's mesh and, when owned, the tile's
// bytes. A null pointer does nothing.
void dtFreeNavMesh(dtNavMesh* mesh) {
    delete mesh;
}

// --- Queries -------------------------------------------------------------------------------

dtNavMeshQuery::~dtNavMeshQuery() {
    if (handle_)
        skyhand_nav_query_destroy(handle_);
}

dtStatus dtNavMeshQuery::init(const dtNavMesh* nav, int maxNodes) {
    // The mesh must have been through a successful init, since the query is made on its module
    // handle.
    if (handle_ || !nav || !nav->moduleHandle())
        return DT_FAILURE | DT_INVALID_PARAM;
    handle_ = skyhand_nav_query_create(nav->moduleHandle(), maxNodes);
    // The bar binds tighter than the question mark, so the failure branch is both failure bits
    // together.
    return handle_ ? DT_SUCCESS : DT_FAILURE | DT_OUT_OF_MEMORY;
}

dtStatus dtNavMeshQuery::findNearestPoly(const float* center, const float* halfExtents,
                                         const dtQueryFilter* filter, dtPolyRef* nearestRef,
                                         float* nearestPt) const {
    // Results land in locals first, so either output pointer may be null.
    float point[3] = {center[0], center[1], center[2]};
    dtPolyRef ref = 0;
    const dtStatus status = skyhand_nav_query_nearest(handle_, Include(filter), Exclude(filter), center,
                                                      halfExtents, &ref, point);
    if (nearestRef)
        *nearestRef = ref;
    // When no polygon was found the reference is 0 and nearestPt keeps what the caller had in it.
    // Callers should test the reference, not just the status.
    if (nearestPt && ref)
        dtVcopy(nearestPt, point);
    return status;
}

dtStatus dtNavMeshQuery::findPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos,
                                  const float* endPos, const dtQueryFilter* filter, dtPolyRef* path,
                                  int* pathCount, int maxPath) const {
    return skyhand_nav_query_find_path(handle_, Include(filter), Exclude(filter), startRef, endRef, startPos,
                                       endPos, path, pathCount, maxPath);
}

// The unnamed last pointer is not written to, so its target keeps the caller's value.
dtStatus dtNavMeshQuery::closestPointOnPoly(dtPolyRef ref, const float* pos, float* closest, bool*) const {
    return skyhand_nav_query_closest_point(handle_, ref, pos, closest);
}

// Only the points and their count come back. The unnamed flag and polygon arrays stay unwritten,
// and the final options argument does not reach the module.
dtStatus dtNavMeshQuery::findStraightPath(const float* startPos, const float* endPos, const dtPolyRef* path,
                                          int pathSize, float* straightPath, unsigned char*, dtPolyRef*,
                                          int* straightPathCount, int maxStraightPath, int) const {
    return skyhand_nav_query_straight_path(handle_, startPos, endPos, path, pathSize, straightPath,
                                           straightPathCount, maxStraightPath);
}

// Polygons and costs are filled in by the module; the unnamed array between them is left
// untouched.
dtStatus dtNavMeshQuery::findPolysAroundCircle(dtPolyRef startRef, const float* centerPos, float radius,
                                               const dtQueryFilter* filter, dtPolyRef* resultRef, dtPolyRef*,
                                               float* resultCost, int* resultCount, int maxResult) const {
    return skyhand_nav_query_polys_around_circle(handle_, Include(filter), Exclude(filter), startRef,
                                                 centerPos, radius, resultRef, resultCost, resultCount,
                                                 maxResult);
}

dtStatus dtNavMeshQuery::getPolyHeight(dtPolyRef ref, const float* pos, float* height) const {
    return skyhand_nav_query_poly_height(handle_, ref, pos, height);
}

dtNavMeshQuery* dtAllocNavMeshQuery() {
    return new dtNavMeshQuery();
}

void dtFreeNavMeshQuery(dtNavMeshQuery* query) {
    delete query;
}

// --- Crowds --------------------------------------------------------------------------------

const dtPolyRef* dtPathCorridor::getPath() const {
    // The path is fetched when first asked for and then kept. Receive clears pathKnown_, so a
    // crowd update costs no path copy for agents whose path nobody reads.
    if (!pathKnown_) {
        // The vector grows to the largest corridor so the module has room to write, then shrinks
        // to the count returned; a negative count becomes an empty path.
        path_.resize(kCorridorPolygons);
        const int count = skyhand_nav_corridor_path(crowd_->handle_, index_, path_.data(), kCorridorPolygons);
        path_.resize(static_cast<std::size_t>(std::max(count, 0)));
        pathKnown_ = true;
    }
    return path_.data();
}

void dtPathCorridor::setCorridor(const float* target, const dtPolyRef* polys, int npath) {
    // Sending first gives the module any edits made to the agent on this side. Without it, Receive
    // would overwrite them with the module's older values.
    crowd_->Send(index_, 1);
    skyhand_nav_corridor_set(crowd_->handle_, index_, target, polys, npath, crowd_->sync_.data());
    crowd_->Receive(index_, 1);
    // This must follow Receive, which refreshes npath_ and marks the path unknown. The length is
    // the module's count, not the caller's, so the cached path matches what the corridor kept,
    // provided that count is no more than npath.
    path_.assign(polys, polys + npath_);
    pathKnown_ = true;
}

bool dtPathCorridor::movePosition(const float* npos, dtNavMeshQuery* navquery, const dtQueryFilter* filter) {
    crowd_->Send(index_, 1);
    const bool moved =
        skyhand_nav_corridor_move(crowd_->handle_, index_, navquery->moduleHandle(), Include(filter),
                                  Exclude(filter), npos, crowd_->sync_.data()) != 0;
    crowd_->Receive(index_, 1);
    return moved;
}

dtCrowd::~dtCrowd() {
    if (handle_)
        skyhand_nav_crowd_destroy(handle_);
}

bool dtCrowd::init(int maxAgents, float maxAgentRadius, dtNavMesh* nav) {
    if (handle_ || maxAgents <= 0 || !nav || !nav->moduleHandle())
        return false;
    // On failure the handle stays zero, the arrays stay empty, and init may be called again.
    handle_ = skyhand_nav_crowd_create(nav->moduleHandle(), maxAgents, maxAgentRadius);
    if (!handle_)
        return false;
    // Sized once here and not resized by the methods below, so agent pointers handed out stay good
    // for the crowd's lifetime.
    agents_.assign(static_cast<std::size_t>(maxAgents), dtCrowdAgent{});
    // One block per place: a crowd of 100 agents takes 3400 words, and agent 2 starts at word 68.
    sync_.assign(static_cast<std::size_t>(maxAgents) * kSyncWords, 0.0f);
    for (int i = 0; i < maxAgents; ++i) {
        // Each corridor calls back through its crowd, using its own place as the index. These
        // pointers hold the crowd's address, so the crowd must stay where it is in memory.
        agents_[static_cast<std::size_t>(i)].corridor.crowd_ = this;
        agents_[static_cast<std::size_t>(i)].corridor.index_ = i;
    }
    return true;
}

void dtCrowd::setObstacleAvoidanceParams(int idx, const dtObstacleAvoidanceParams* params) {
    float words[10];
    // Copies six floats in a row starting at velBias, which relies on the struct keeping them next
    // to one another and in the module's order.
    std::copy_n(&params->velBias, 6, words);
    SetWord(words, 6, params->gridSize);
    SetWord(words, 7, params->adaptiveDivs);
    SetWord(words, 8, params->adaptiveRings);
    SetWord(words, 9, params->adaptiveDepth);
    skyhand_nav_crowd_avoidance(handle_, idx, words, 1);
}

const dtObstacleAvoidanceParams* dtCrowd::getObstacleAvoidanceParams(int idx) const {
    float words[10];
    skyhand_nav_crowd_avoidance(handle_, idx, words, 0);
    // There is one avoidance_ for all indices, so the pointer returned shows the latest call's
    // set; copy it before asking for another.
    dtObstacleAvoidanceParams& p = avoidance_;
    std::copy_n(words, 6, &p.velBias);
    p.gridSize = static_cast<unsigned char>(Word(words, 6));
    p.adaptiveDivs = static_cast<unsigned char>(Word(words, 7));
    p.adaptiveRings = static_cast<unsigned char>(Word(words, 8));
    p.adaptiveDepth = static_cast<unsigned char>(Word(words, 9));
    return &avoidance_;
}

const dtCrowdAgent* dtCrowd::getAgent(int idx) {
    return getEditableAgent(idx);
}

dtCrowdAgent* dtCrowd::getEditableAgent(int idx) {
    if (idx < 0 || idx >= getAgentCount())
        return nullptr;
    return &agents_[static_cast<std::size_t>(idx)];
}

int dtCrowd::addAgent(const float* pos, const dtCrowdAgentParams* params) {
    // The parameters travel in the words of the first free place; the module says where it went.
    const auto free =
        std::find_if(agents_.begin(), agents_.end(), [](const dtCrowdAgent& a) { return !a.active; });
    // Every place is active, so the crowd is full and the module is not asked.
    if (free == agents_.end())
        return -1;
    const int place = static_cast<int>(free - agents_.begin());
    // The place is still inactive here, so writing to it disturbs no agent. It becomes active when
    // Receive reads the module's answer.
    free->params = *params;
    Pack(*free, sync_.data() + place * kSyncWords);
    const int index = skyhand_nav_crowd_add_agent(handle_, pos, sync_.data(), place);
    if (index < 0)
        return -1;
    // The module may choose a different place from the one that carried the words: with place 2
    // and an answer of 5, agent 5 gets the parameters. Receive then takes over its position, state
    // and corridor from the buffer.
    agents_[static_cast<std::size_t>(index)].params = *params;
    Receive(index, 1);
    return index;
}

void dtCrowd::removeAgent(int idx) {
    if (idx < 0 || idx >= getAgentCount())
        return;
    // Nothing is sent first, so unsent edits to this agent are dropped.
    skyhand_nav_crowd_remove_agent(handle_, idx, sync_.data());
    Receive(idx, 1);
}

bool dtCrowd::requestMoveVelocity(int idx, const float* vel) {
    if (idx < 0 || idx >= getAgentCount())
        return false;
    Send(idx, 1);
    const bool ok = skyhand_nav_crowd_request_velocity(handle_, idx, vel, sync_.data()) != 0;
    Receive(idx, 1);
    return ok;
}

void dtCrowd::update(float dt, void*) {
    // The whole crowd goes over and comes back. Changes made through getEditableAgent since the
    // last exchange take effect here, and afterwards the fields hold the module's results.
    Send(0, getAgentCount());
    skyhand_nav_crowd_update(handle_, dt, sync_.data());
    Receive(0, getAgentCount());
}

void dtCrowd::Send(int first, int count) {
    // The caller keeps the range inside the crowd; there is no check here. Agent 3, for example,
    // is written from word 102.
    for (int i = first; i < first + count; ++i)
        Pack(agents_[static_cast<std::size_t>(i)], sync_.data() + i * kSyncWords);
}

void dtCrowd::Receive(int first, int count) {
    for (int i = first; i < first + count; ++i) {
        dtCrowdAgent& a = agents_[static_cast<std::size_t>(i)];
        const float* s = sync_.data() + i * kSyncWords;
        // The active flag is read before anything else. An inactive agent keeps its old fields, so
        // they must not be trusted without checking active.
        a.active = Word(s, 24) != 0;
        if (!a.active)
            continue;
        dtVcopy(a.npos, s);
        dtVcopy(a.vel, s + 3);
        a.params.radius = s[6];
        a.params.height = s[7];
        a.params.maxAcceleration = s[8];
        a.params.maxSpeed = s[9];
        a.params.collisionQueryRange = s[10];
        a.params.pathOptimizationRange = s[11];
        a.params.separationWeight = s[12];
        // These travel as full words but are bytes in the agent, so just the low eight bits are
        // kept.
        a.params.updateFlags = static_cast<unsigned char>(Word(s, 13));
        a.params.obstacleAvoidanceType = static_cast<unsigned char>(Word(s, 14));
        a.params.queryFilterType = static_cast<unsigned char>(Word(s, 15));
        a.targetState = static_cast<unsigned char>(Word(s, 16));
        a.targetRef = Word(s, 17);
        dtVcopy(a.targetPos, s + 18);
        a.targetPathqRef = Word(s, 21);
        a.targetReplan = Word(s, 22) != 0;
        a.targetReplanTime = s[23];
        a.state = static_cast<unsigned char>(Word(s, 25));
        dtVcopy(a.corridor.pos_, s + 26);
        dtVcopy(a.corridor.target_, s + 29);
        a.corridor.npath_ = static_cast<int>(Word(s, 32));
        a.corridor.first_ = Word(s, 33);
        // The buffer carries the polygon count and the first polygon but not the whole path, so a
        // cached one may be out of date; the next getPath fetches it again.
        a.corridor.pathKnown_ = false;
    }
}

dtCrowd* dtAllocCrowd() {
    return new dtCrowd();
}

// Agents and their corridors go with the crowd, so pointers from getAgent end here too.
void dtFreeCrowd(dtCrowd* crowd) {
    delete crowd;
}
