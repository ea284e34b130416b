/*
 * Frees the Detour mesh that a NavMesh owns and reads its off-mesh links straight from tile 0, the
 * only tile such a mesh has.
 */
#include "platform/navigation/NavMesh.h"

#include "DetourNavMesh.h"

namespace platform {

NavMesh::~NavMesh() {
    dtFreeNavMesh(detour_);
}

int NavMesh::JumpCount() const {
    const dtMeshTile* tile =
        detour_ != nullptr ? static_cast<const dtNavMesh*>(detour_)->getTile(0) : nullptr;
    return tile != nullptr && tile->header != nullptr ? tile->header->offMeshConCount : 0;
}

NavMesh::Jump NavMesh::JumpAt(int index) const {
    if (index < 0 || index >= JumpCount())
        return {Vector3(0), Vector3(0)};
    // Six floats per link: the start point, then the end point.
    const float* p = static_cast<const dtNavMesh*>(detour_)->getTile(0)->offMeshCons[index].pos;
    return {Vector3(p[0], p[1], p[2]), Vector3(p[3], p[4], p[5])};
}

}  // namespace platform
