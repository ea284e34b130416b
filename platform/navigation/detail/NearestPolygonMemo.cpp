/*
 * Serves answers from a fixed table placed by a hash of the question's bits, asking Detour on a
 * miss and overwriting whatever held that place.
 */
#include "platform/navigation/detail/NearestPolygonMemo.h"

#include <cstring>

#include "platform/navigation/detail/DetourPlanning.h"

namespace platform::nav_detail {

NearestPolygonMemo::NearestPolygonMemo() : entries_(kPlaces) {}

dtPolyRef NearestPolygonMemo::Nearest(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                                      const Vector3& point, const Vector3& halfExtents, Vector3* nearest) {
    Key key;
    std::memcpy(&key.bits[0], Floats(point), sizeof(float) * 3);
    std::memcpy(&key.bits[3], Floats(halfExtents), sizeof(float) * 3);
    std::uint32_t hash = 2166136261u;
    for (const std::uint32_t word : key.bits)
        hash = (hash ^ word) * 16777619u;
    // The place comes from the low ten bits alone, so the high bits are folded into them.
    hash ^= hash >> 15;
    Entry& entry = entries_[hash % kPlaces];
    if (!entry.used || std::memcmp(&entry.key, &key, sizeof key) != 0) {
        entry.used = true;
        entry.key = key;
        // A 0 is kept too, so a point with no polygon near it is not searched again.
        entry.ref = NearestPolygon(query, filter, point, halfExtents, &entry.nearest);
    }
    if (entry.ref && nearest)
        *nearest = entry.nearest;
    return entry.ref;
}

void NearestPolygonMemo::Clear() {
    for (Entry& entry : entries_)
        entry.used = false;
}

}  // namespace platform::nav_detail
