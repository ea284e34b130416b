/*
 * Feeds Detour's own navmesh drawing into the DebugDraw batch. Detour calls begin, a run of vertex
 * calls and end; the collector buffers vertices and emits a line or triangle as soon as a
 * primitive is complete. Nothing reaches the GPU here.
 */
#include "platform/backends/desktop/NavMeshDebugDraw.h"

#include <DebugDraw.h>
#include <DetourDebugDraw.h>

#include <vector>

#include "platform/backends/desktop/DebugDraw.h"
#include "platform/navigation/NavMesh.h"

namespace platform::desktop {
namespace {

constexpr float kLift = 0.03f;  // above the walkable surface, so the polygons do not flicker with it

// Unpacks red from the lowest byte up to alpha in the highest: 0x80ff0000 becomes red 0, green 0,
// blue 1 and alpha 128/255, about 0.5.
Color FromRecast(unsigned int packed) {
    return {static_cast<float>(packed & 0xff) / 255.0f, static_cast<float>((packed >> 8) & 0xff) / 255.0f,
            static_cast<float>((packed >> 16) & 0xff) / 255.0f,
            static_cast<float>((packed >> 24) & 0xff) / 255.0f};
}

// Recast's immediate-mode drawing calls, gathered into whole primitives.
class Collector final : public duDebugDraw {
public:
    explicit Collector(DebugDraw& out) : out_(out) {}

    // State changes are ignored, since only geometry is gathered.
    void depthMask(bool) override {}
    void texture(bool) override {}
    void begin(duDebugDrawPrimitives primitive, float) override {
        primitive_ = primitive;
        pending_.clear();
    }
    void vertex(const float* p, unsigned int color) override { vertex(p[0], p[1], p[2], color); }
    // The other overloads end up here, so the lift is added exactly once; texture coordinates are
    // dropped on the way.
    void vertex(const float x, const float y, const float z, unsigned int color) override {
        pending_.push_back({Vector3(x, y + kLift, z), FromRecast(color)});
        Flush();
    }
    void vertex(const float* p, unsigned int color, const float*) override {
        vertex(p[0], p[1], p[2], color);
    }
    void vertex(const float x, const float y, const float z, unsigned int color, const float,
                const float) override {
        vertex(x, y, z, color);
    }
    // Complete primitives have already been flushed, so this discards only an unfinished one.
    void end() override { pending_.clear(); }

private:
    struct Vertex {
        Vector3 p;
        Color c;
    };
    // Runs after each vertex and waits until the current primitive has all its corners. The whole
    // primitive takes the colour of its first vertex.
    void Flush() {
        const std::size_t need = primitive_ == DU_DRAW_POINTS  ? 1
                                 : primitive_ == DU_DRAW_LINES ? 2
                                 : primitive_ == DU_DRAW_TRIS  ? 3
                                                               : 4;
        if (pending_.size() < need)
            return;
        switch (primitive_) {
            case DU_DRAW_POINTS: {
                // A point becomes a flat cross, 0.16 across on x and z.
                const Vector3 p = pending_[0].p;
                out_.Line(p - Vector3(0.08f, 0, 0), p + Vector3(0.08f, 0, 0), pending_[0].c);
                out_.Line(p - Vector3(0, 0, 0.08f), p + Vector3(0, 0, 0.08f), pending_[0].c);
                break;
            }
            case DU_DRAW_LINES:
                out_.Line(pending_[0].p, pending_[1].p, pending_[0].c);
                break;
            case DU_DRAW_TRIS:
                out_.Triangle(pending_[0].p, pending_[1].p, pending_[2].p, pending_[0].c);
                break;
            case DU_DRAW_QUADS:
                // Splits the quad along its 0-2 diagonal, which keeps both halves wound the same
                // way.
                out_.Triangle(pending_[0].p, pending_[1].p, pending_[2].p, pending_[0].c);
                out_.Triangle(pending_[0].p, pending_[2].p, pending_[3].p, pending_[0].c);
                break;
        }
        pending_.clear();
    }

    // Borrowed, so it has to outlive the collector.
    DebugDraw& out_;
    duDebugDrawPrimitives primitive_ = DU_DRAW_LINES;
    std::vector<Vertex> pending_;
};

}  // namespace

void DrawNavMesh(const NavMesh& mesh, DebugDraw& out) {
    if (mesh.Detour() == nullptr)
        return;
    Collector collector(out);
    duDebugDrawNavMesh(&collector, *mesh.Detour(), 0);
}

}  // namespace platform::desktop
