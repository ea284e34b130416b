/*
 * Takes a snapshot of what the player can see, read from the drawn objects of a World, and answers
 * questions about it. Read collects units, blocks, badge markers, label texts and the step bar
 * into a View. Find and Says then search that copy, while PixelOf and GroundAt convert between
 * world and screen through the main camera as it is when they are called. A unit's side and kind
 * come from its body's material, looked up in LookTable.
 */
#include "ui/ScreenView.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/PhysicsWorld.h"
#include "platform/render/DrawnLook.h"
#include "platform/render/EffectLayer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "ui/HpBar.h"
#include "units/Character.h"
#include "units/GOD.h"

namespace screen_view {
namespace {

// Scenery whose top is at most this high is the floor, not a block.
constexpr float kFloorTop = 0.05f;

// The path must match exactly. The returned pointer stays valid because the table is static and
// constant.
const Look* LookFor(const std::string& material) {
    for (const Look& look : LookTable()) {
        if (look.material == material)
            return &look;
    }
    return nullptr;
}

bool IsGroundLayer(const platform::GameObject& object) {
    return object.layer == platform::physics::LayerIndex("Ground");
}

}  // namespace

// Hostages have the swordsman's kind and are told apart by their side alone.
const std::vector<Look>& LookTable() {
    static const std::vector<Look> table{
        {"Assets/Materials/Hero.mat", Side::Hero, Kind::Swordsman},
        {"Assets/Materials/HeroArcher.mat", Side::Hero, Kind::Archer},
        {"Assets/Materials/Hostage.mat", Side::Hostage, Kind::Swordsman},
        {"Assets/Materials/Enemy.mat", Side::Enemy, Kind::Swordsman},
        {"Assets/Materials/EnemyArcher.mat", Side::Enemy, Kind::Archer},
        {"Assets/Materials/Bomber.mat", Side::Enemy, Kind::Bomber},
    };
    return table;
}

bool ShownBlock::Covers(const platform::Vector3& p, float margin) const {
    // Undoing the rotation lets a turned block be tested along its own axes. Height is ignored and
    // the bounds are strict: with a half size of 1 and a margin of 0.5, a point at 1.4 is covered
    // and one at 1.5 is not.
    const platform::Vector3 local = glm::inverse(rotation) * (p - center);
    return std::abs(local.x) < halfSize.x + margin && std::abs(local.z) < halfSize.z + margin;
}

const ShownUnit* View::Find(const Character* unit) const {
    for (const ShownUnit& shown : units) {
        if (shown.unit == unit)
            return &shown;
    }
    return nullptr;
}

// The words must lie within one label's text, with the same case and line breaks: a title broken
// over two lines is not found by its words joined with a space.
bool View::Says(std::string_view words) const {
    for (const std::string& text : texts) {
        if (text.find(words) != std::string::npos)
            return true;
    }
    return false;
}

std::optional<platform::Vector2> PixelOf(const platform::Vector3& world) {
    return platform::Camera::MainWorldToScreen(world);
}

std::optional<platform::Vector3> GroundAt(const platform::Vector2& pixel) {
    const platform::Camera* camera = platform::Camera::main();
    if (camera == nullptr)
        return std::nullopt;
    platform::RaycastHit hit;
    // Colliders on other layers do not stop the ray, but a block's collider on Ground does, and
    // the point is then on the block rather than the floor.
    if (!platform::Physics::Raycast(camera->ScreenPointToRay(pixel), platform::physics::kInfiniteDistance,
                                    platform::physics::LayerMask::GetMask({"Ground"}), hit))
        return std::nullopt;
    return hit.point;
}

View Read(platform::World& world) {
    View view;
    view.screen = {static_cast<float>(platform::Screen::width()),
                   static_cast<float>(platform::Screen::height())};

    const std::vector<HpBar*> bars = world.FindObjectsOfType<HpBar>();
    const GOD* hand = world.FindFirstObjectOfType<GOD>();
    for (Character* unit : world.FindObjectsOfType<Character>()) {
        platform::MeshRenderer* body = unit->MeshRenderer.Get();
        if (body == nullptr || !body->gameObject().activeInHierarchy())
            continue;
        const platform::DrawnLook drawn = platform::LookOf(world, *body);
        if (!drawn.Shown())
            continue;
        ShownUnit shown;
        shown.unit = unit;
        // An unlisted material leaves side and kind at their defaults instead of dropping the
        // unit.
        if (const Look* look = LookFor(body->materialPath)) {
            shown.side = look->side;
            shown.kind = look->kind;
        }
        shown.feet = unit->transform().position();
        // The drawn offset moves the pixel to where the body appears, while feet keeps the unit's
        // own position. A unit without a pixel is left out; one beyond the screen's edges is kept
        // with onScreen false.
        const std::optional<platform::Vector2> pixel = PixelOf(body->transform().position() + drawn.offset);
        if (!pixel)
            continue;
        shown.pixel = *pixel;
        shown.onScreen =
            pixel->x >= 0 && pixel->y >= 0 && pixel->x <= view.screen.x && pixel->y <= view.screen.y;
        // If several bars follow this unit, the last one wins; with none, shown.bar keeps its
        // default.
        for (const HpBar* bar : bars) {
            if (bar->character.Get() == unit && bar->fill)
                shown.bar = bar->fill->FillAmount();
        }
        shown.carried = hand != nullptr && hand->target.Get() == unit;
        view.units.push_back(shown);
    }

    for (platform::MeshRenderer* renderer : world.FindObjectsOfType<platform::MeshRenderer>()) {
        if (renderer->mesh != platform::PrimitiveMesh::Box || !IsGroundLayer(renderer->gameObject()))
            continue;
        if (!platform::LookOf(world, *renderer).Shown())
            continue;
        const platform::Transform& t = renderer->transform();
        // Half the world scale is the half size of a box one unit wide: a scale of 2 gives 1.
        ShownBlock block{t.position(), t.lossyScale() * 0.5f, t.rotation()};
        if (block.Top() > kFloorTop)
            view.blocks.push_back(block);
    }

    if (const platform::EffectLayer* effects = world.FindService<platform::EffectLayer>()) {
        for (const platform::EffectMarker& marker : effects->markers) {
            if (marker.shape == platform::MarkerShape::Badge)
                view.badges.push_back(marker.position);
        }
    }
    for (const platform::TextLabel* label : world.FindObjectsOfType<platform::TextLabel>()) {
        if (!label->text.empty())
            view.texts.push_back(label->text);
    }
    // The bar is known by its object's name alone, so renaming that object leaves view.stepBar at
    // its default.
    for (const platform::Image* image : world.FindObjectsOfType<platform::Image>()) {
        if (image->gameObject().name == "StepBar")
            view.stepBar = image->FillAmount();
    }
    return view;
}

}  // namespace screen_view
