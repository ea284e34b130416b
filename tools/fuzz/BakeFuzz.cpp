// Feeds arbitrary bytes to the reader of baked navigation meshes: a whole bake file when the first
// byte is 'B' (most mutations stop at its checksum), otherwise bare Detour tile data, put in a
// bake whose settings match the tile's agent, so the tile checks themselves are reached. Whatever
// loads is then used as a level uses it: paths, nearest points and an agent walking for a while.
// Bad data must only ever end in a refusal.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "DetourNavMesh.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/NavWorld.h"

namespace {

std::unique_ptr<platform::NavMesh> Load(const std::uint8_t* data, std::size_t size) {
    std::string error;
    if (data[0] == 'B') {
        std::optional<platform::NavBake> bake = platform::ParseBake(std::span(data + 1, size - 1), &error);
        return bake ? platform::MeshFromBake(*bake, &error) : nullptr;
    }
    platform::NavBake bake;
    bake.tile.assign(data + 1, data + size);
    if (bake.tile.size() >= sizeof(dtMeshHeader)) {
        dtMeshHeader header;
        std::memcpy(&header, bake.tile.data(), sizeof header);
        bake.config.agentRadius = header.walkableRadius;
        bake.config.agentHeight = header.walkableHeight;
        bake.config.agentMaxClimb = header.walkableClimb;
        bake.polygonCount = header.polyCount;
        bake.boundsMin = platform::Vector3(header.bmin[0], header.bmin[1], header.bmin[2]);
        bake.boundsMax = platform::Vector3(header.bmax[0], header.bmax[1], header.bmax[2]);
    }
    return platform::MeshFromBake(bake, &error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::unique_ptr<platform::NavMesh> mesh = Load(data, size);
    if (!mesh)
        return 0;
    const platform::Vector3 low = mesh->BoundsMin();
    const platform::Vector3 high = mesh->BoundsMax();
    platform::NavWorld world;
    world.SetMesh(std::move(mesh));
    const platform::Vector3 middle = (low + high) * 0.5f;
    const platform::Vector3 points[] = {low, high, middle, platform::Vector3(low.x, middle.y, high.z),
                                        platform::Vector3(high.x, middle.y, low.z)};
    for (const platform::Vector3& from : points) {
        (void)world.NearestPoint(from);
        for (const platform::Vector3& to : points)
            (void)world.CalculatePath(from, to);
    }
    const platform::NavAgentHandle agent = world.AddAgent(points[3]);
    world.SetDestination(agent, points[4]);
    for (int frame = 0; frame < 30; ++frame)
        world.Update(1.0f / 30);
    return 0;
}
