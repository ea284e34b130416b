#include "platform/backends/gl/SceneRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/backends/gl/ProceduralMotion.h"
#include "platform/backends/gl/SceneShaders.h"
#include "platform/core/World.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/PhysicsWorld.h"
#include "platform/render/DrawnLook.h"
#include "platform/render/EffectLayer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ShaderGlobals.h"

namespace platform::gl {
namespace {

constexpr const char* kFogColorName = "verticalFogColor";
constexpr const char* kFogParamsName = "verticalFogParams";
constexpr float kShadowCastHeight = 0.25f;  // how far above its feet a unit's ground search starts

glm::mat4 PoseMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
}

glm::mat4 ModelMatrix(const Transform& t) {
    return glm::scale(PoseMatrix(t), t.lossyScale());
}

// The enabled outline of the renderer's hierarchy, or none.
const Outline* OutlineOf(const MeshRenderer& renderer) {
    const Outline* outline = renderer.gameObject().GetComponentInParent<Outline>();
    return outline != nullptr && outline->IsActiveAndEnabled() ? outline : nullptr;
}

}  // namespace

struct SceneRenderer::Drawable {
    const GlMesh* mesh;
    glm::mat4 model;
    Color color;
    bool lit;
    const Outline* outline;
    float depth;  // ahead of the camera, for sorting transparent ones
};

SceneRenderer::SceneRenderer()
    : surface_(std::make_unique<GlProgram>("surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment)),
      outline_(std::make_unique<GlProgram>("outline", shaders::kOutlineVertex, shaders::kOutlineFragment)),
      blob_(std::make_unique<GlProgram>("contact shadow", shaders::kBlobVertex, shaders::kBlobFragment)),
      quad_(std::make_unique<GlMesh>(MakeQuad())) {
    for (std::size_t i = 0; i < primitives_.size(); ++i)
        primitives_[i] = std::make_unique<GlMesh>(MakePrimitiveMesh(static_cast<PrimitiveMesh>(i)));
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::DrawSurface(const Drawable& d) {
    surface_->Set("uModel", d.model);
    surface_->Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(d.model))));
    surface_->Set("uColor", Vector4(d.color.r, d.color.g, d.color.b, d.color.a));
    surface_->Set("uLit", d.lit ? 1.0f : 0.0f);
    d.mesh->Draw();
}

void SceneRenderer::DrawOutline(const Drawable& d, const RenderView& view, PixelSize framebuffer,
                                float pixelScale) {
    if (d.outline == nullptr || d.outline->width <= 0)
        return;
    const Color c = d.outline->color;
    outline_->Use();
    outline_->Set("uViewProjection", view.ViewProjection());
    outline_->Set("uViewport",
                  Vector2(static_cast<float>(framebuffer.width), static_cast<float>(framebuffer.height)));
    outline_->Set("uModel", d.model);
    outline_->Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(d.model))));
    outline_->Set("uWidth", d.outline->width * pixelScale);
    outline_->Set("uColor", Vector4(c.r, c.g, c.b, c.a));
    glCullFace(GL_FRONT);
    d.mesh->Draw();
    glCullFace(GL_BACK);
}

void SceneRenderer::Draw(World& world, const RenderView& view, PixelSize framebuffer, float pixelScale,
                         const ProceduralMotion& motion) {
    std::vector<Drawable> opaque;
    std::vector<Drawable> transparent;
    for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>()) {
        const DrawnLook look = LookOf(world, *renderer);
        if (!look.Shown())
            continue;
        const Transform& transform = renderer->transform();
        glm::mat4 model = ModelMatrix(transform);
        if (const Animator* animator = renderer->gameObject().GetComponentInParent<Animator>()) {
            const glm::mat4 pivot = PoseMatrix(animator->transform());
            model = pivot * motion.LocalOffset(*animator) * glm::inverse(pivot) * model;
        }
        model = glm::translate(glm::mat4(1), look.offset) * model;
        const Vector3 centre(model[3]);
        Drawable d{primitives_[static_cast<std::size_t>(renderer->mesh)].get(),
                   model,
                   look.color,
                   look.lit,
                   OutlineOf(*renderer),
                   glm::dot(centre - view.position, view.Forward())};
        (look.color.a >= 0.999f ? opaque : transparent).push_back(d);
    }

    const ShaderGlobals& globals = world.Service<ShaderGlobals>();
    const Color fogColor = globals.GetGlobalColor(kFogColorName);
    const Vector4 fogParams = globals.GetGlobalVector(kFogParamsName);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view matrix turns the camera's +z-ahead space into OpenGL's -z-ahead one, a mirror:
    // triangles wound counter-clockwise in the world show clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    surface_->Use();
    surface_->Set("uViewProjection", view.ViewProjection());
    surface_->Set("uLightDirection", math::Normalized(lighting.towardsSun));
    surface_->Set("uLightColor", lighting.sunColor);
    surface_->Set("uSkyAmbient", lighting.skyAmbient);
    surface_->Set("uGroundAmbient", lighting.groundAmbient);
    surface_->Set("uFogColor", Vector4(fogColor.r, fogColor.g, fogColor.b, fogColor.a));
    surface_->Set("uFogParams", fogParams);
    for (const Drawable& d : opaque)
        DrawSurface(d);

    // Outline hulls: back faces of the mesh pushed out; the body in front hides all but the rim.
    for (const Drawable& d : opaque)
        DrawOutline(d, view, framebuffer, pixelScale);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawShadows(world, view);

    // See-through bodies far to near, each writing depth so that its own outline hull behind it
    // stays hidden (a hostage's outline shows round it, not through it).
    std::sort(transparent.begin(), transparent.end(),
              [](const Drawable& a, const Drawable& b) { return a.depth > b.depth; });
    for (const Drawable& d : transparent) {
        glDepthMask(GL_TRUE);
        surface_->Use();
        DrawSurface(d);
        DrawOutline(d, view, framebuffer, pixelScale);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawShadows(World& world, const RenderView& view) {
    // The ground is whatever is on the "Ground" layer; without a layer table (or such a layer) a
    // unit's shadow lies at its feet.
    std::optional<physics::LayerMask> ground;
    try {
        const int index = physics::CurrentLayers().LayerIndex("Ground");
        if (index >= 0)
            ground = physics::LayerMask::Of(index);
    } catch (const physics::LayerError&) {
    }
    PhysicsWorld& physicsWorld = world.Service<PhysicsWorld>();

    blob_->Use();
    blob_->Set("uViewProjection", view.ViewProjection());
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);
    // Dead units' outlines are switched off, but they still lie on the ground: every shown object
    // with an Outline casts one.
    for (const Outline* outline : world.FindObjectsOfType<Outline>(/*includeInactive=*/true)) {
        if (!outline->gameObject().activeInHierarchy())
            continue;
        const Transform& t = outline->transform();
        const Vector3 feet = t.position();
        float groundY = feet.y;
        if (ground) {
            RaycastHit hit;
            if (physicsWorld.Raycast(feet + Vector3(0, kShadowCastHeight, 0), Vector3(0, -1, 0), 100, *ground,
                                     hit))
                groundY = hit.point.y;
        }
        // A unit lifted by the hand leaves a smaller, fainter shadow.
        const float height = std::max(0.0f, feet.y - groundY);
        const float fade = 1.0f / (1.0f + height * 0.6f);
        const Vector3 scale = t.lossyScale();
        const float size = 1.6f * std::max(std::abs(scale.x), std::abs(scale.z)) * (0.6f + 0.4f * fade);
        const glm::mat4 model = glm::scale(
            glm::translate(glm::mat4(1), Vector3(feet.x, groundY + 0.01f, feet.z)), Vector3(size, 1, size));
        blob_->Set("uModel", model);
        blob_->Set("uStrength", lighting.shadowStrength * fade);
        quad_->Draw();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace platform::gl
