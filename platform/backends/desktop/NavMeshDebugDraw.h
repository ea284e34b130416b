#pragma once
// Draws a navmesh into a DebugDraw with Recast's own debug drawing (DebugUtils), so the overlay
// shows the polygons Detour actually walks.

namespace platform {
class NavMesh;
}

namespace platform::desktop {

class DebugDraw;

// Polygons as translucent triangles, their edges as lines, lifted a little off the ground.
void DrawNavMesh(const NavMesh& mesh, DebugDraw& out);

}  // namespace platform::desktop
