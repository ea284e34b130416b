#pragma once
// The primitive meshes a MeshRenderer can name, in an editor's usual unit sizes, centred on the
// object: a 1 x 1 x 1 box; a sphere 1 across; a capsule 1 across and 2 high (the capsule
// collider's default radius 0.5 and height 2); a cylinder 1 across and 2 high; a plane 10 x 10
// lying flat in x and z, facing up.

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"

namespace platform::gl {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

MeshData MakePrimitiveMesh(PrimitiveMesh mesh);
// A flat square from -0.5 to 0.5 in x and z, facing up (shadow blobs, particles).
MeshData MakeQuad();

}  // namespace platform::gl
