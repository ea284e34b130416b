/*
 * Releases the Detour mesh that a NavMesh owns.
 */
#include "platform/navigation/NavMesh.h"

#include "DetourNavMesh.h"

namespace platform {

NavMesh::~NavMesh() {
    dtFreeNavMesh(detour_);
}

}  // namespace platform
