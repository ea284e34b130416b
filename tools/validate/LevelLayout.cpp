/*
 * Reads level scenes as JSON trees and reports each placed unit that breaks a layout rule.
 * CheckLevelLayouts goes through a catalogue and hands each level with its scene to
 * LevelLayoutChecker::Check, which gathers the obstacle boxes, lets UnitReader flatten the object
 * tree into a list of units, and then tests every unit against its numbers, its step, the boxes
 * and the camera. Matrices are multiplied down the tree, so the tests compare world positions. The
 * checker's one UnitReader keeps parsed documents by label, and later levels reuse them. Each
 * checked value carries the file and position it was written at, which the resulting problem
 * passes on.
 */
#include "tools/validate/LevelLayout.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/json/AssetError.h"
#include "platform/json/JsonDocument.h"
#include "platform/math/Math.h"

namespace tools {
namespace {

using platform::AssetFile;
using platform::AssetRoot;
using platform::Vector3;
using platform::json::Document;
using platform::json::Position;
using platform::json::Value;

// Where a value was written, for the error line: `subject` is the field within its unit.
struct Written {
    std::string file;
    Position at;
    // The exact text "position" is special: Check and AboutTheUnit compare against it to word the
    // problem differently from that of a component field.
    std::string subject;
};

// Two decimals, for messages. snprintf cuts a huge value off at 31 characters, so it cannot
// overrun the buffer.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// All or nothing: a missing value, a wrong length or one item that is not a number gives nullopt,
// so callers fall back to a whole default vector and never mix written and default axes.
std::optional<Vector3> VectorOf(const Value* v) {
    if (v == nullptr || !v->IsArray() || v->Items().size() != 3)
        return std::nullopt;
    for (const Value& item : v->Items()) {
        if (!item.IsNumber())
            return std::nullopt;
    }
    return Vector3(v->Items()[0].AsDouble(), v->Items()[1].AsDouble(), v->Items()[2].AsDouble());
}

// A missing value and one that is not a string both come back empty, which callers treat as "not
// written".
std::string StringOf(const Value* v) {
    return v != nullptr && v->IsString() ? v->AsString() : std::string();
}

// Scale applies first, then rotation, then translation. With position (5, 0, 0), scale 2 and no
// rotation, the local point (1, 0, 0) lands at (7, 0, 0). A missing scale must default to 1, since
// 0 would flatten the object and all its children.
glm::mat4 LocalMatrix(const Value& object) {
    const Vector3 position = VectorOf(object.Find("position")).value_or(Vector3(0));
    const Vector3 euler = VectorOf(object.Find("rotationEuler")).value_or(Vector3(0));
    const Vector3 scale = VectorOf(object.Find("scale")).value_or(Vector3(1));
    return glm::scale(glm::translate(glm::mat4(1), position) * glm::mat4_cast(platform::math::Euler(euler)),
                      scale);
}

// Gives the first component of that type, or null. The result points into the object's own
// document and must not outlive it.
const Value* ComponentOf(const Value& object, std::string_view type) {
    const Value* components = object.Find("components");
    if (components == nullptr || !components->IsArray())
        return nullptr;
    for (const Value& c : components->Items()) {
        if (c.IsObject() && StringOf(c.Find("type")) == type)
            return &c;
    }
    return nullptr;
}

// A box of any size and rotation, held as the unit cube plus the matrix that places it. The two
// matrices must stay inverses of each other, since FlatDistance goes through both.
struct Box {
    std::string name;
    glm::mat4 toLocal{1};  // world to the unit box's space (-0.5..0.5 on each axis)
    glm::mat4 toWorld{1};
    float top = 0;

    // How far the point (x, z) lies outside the box's footprint, in world units; negative inside.
    float FlatDistance(const Vector3& p) const {
        // The height is taken from just under the box's top and not from the point, so a unit on
        // the floor and one on the plateau get the same flat distance. Check compares heights
        // separately.
        const glm::vec3 local = toLocal * glm::vec4(p.x, top - 0.01f, p.z, 1);
        // Clamping to the cube gives the nearest point of the box. For a box 2 wide at the origin
        // and a point at x 1.5, local x is 0.75, clamped to 0.5, which is 1.0 in the world: 0.5
        // outside.
        const glm::vec3 clamped = glm::clamp(local, glm::vec3(-0.5f), glm::vec3(0.5f));
        const glm::vec3 nearest = toWorld * glm::vec4(clamped, 1);
        const float outside = std::hypot(nearest.x - p.x, nearest.z - p.z);
        // An inside point is unchanged by the clamp but comes back from the two matrices with a
        // rounding error, which this margin absorbs.
        if (outside > 1e-4f)
            return outside;
        // Inside: the distance to the nearest side, negative.
        const glm::vec3 edges[4] = {{-0.5f, local.y, local.z},
                                    {0.5f, local.y, local.z},
                                    {local.x, local.y, -0.5f},
                                    {local.x, local.y, 0.5f}};
        // Starts above any real distance so that the first side replaces it. In the same 2-wide
        // box a point at x 0.8, z 0 is 0.2 from its nearest side, so the result is -0.2.
        float inside = 1e9f;
        for (const glm::vec3& e : edges) {
            const glm::vec3 w = toWorld * glm::vec4(e, 1);
            inside = std::min(inside, std::hypot(w.x - p.x, w.z - p.z));
        }
        return -inside;
    }
};

// The solid boxes of a scene: box colliders on the layers walking and rays stop at.
void CollectBoxes(const Value& objects, const glm::mat4& parent, std::vector<Box>& boxes) {
    if (!objects.IsArray())
        return;
    for (const Value& object : objects.Items()) {
        if (!object.IsObject())
            continue;
        // Built for every object, box or not, because the children below are placed relative to
        // it.
        const glm::mat4 world = parent * LocalMatrix(object);
        const std::string layer = StringOf(object.Find("layer"));
        if (const Value* box = ComponentOf(object, "BoxCollider");
            box != nullptr && (layer == "Ground" || layer == "Obstacle")) {
            const Vector3 size = VectorOf(box->Find("size")).value_or(Vector3(1));
            const Vector3 center = VectorOf(box->Find("center")).value_or(Vector3(0));
            Box b;
            b.name = StringOf(object.Find("name"));
            // The collider's centre and size apply inside the object's own space, so they come
            // after its matrix; the object's scale therefore enlarges both.
            b.toWorld = glm::scale(glm::translate(world, center), size);
            b.toLocal = glm::inverse(b.toWorld);
            float top = -1e9f;
            // The three bits of `corner` choose the side on x, y and z: 5 is binary 101 and gives
            // (0.5, -0.5, 0.5). Taking the highest of all eight corners also gives the right top
            // for a tilted box.
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 c((corner & 1) - 0.5f, ((corner >> 1) & 1) - 0.5f,
                                  ((corner >> 2) & 1) - 0.5f);
                top = std::max(top, glm::vec3(b.toWorld * glm::vec4(c, 1)).y);
            }
            b.top = top;
            // A ground slab with its top at 0 is no obstacle. If it were kept, units near the
            // slab's own rim would be reported as standing on an edge.
            if (top > 0.05f)  // higher than the floor
                boxes.push_back(b);
        }
        if (const Value* children = object.Find("children"))
            CollectBoxes(*children, world, boxes);
    }
}

// A unit as placed: where, in which step group, and its checked fields with where each was written.
struct PlacedUnit {
    std::string id;
    std::string name;
    Vector3 position{0};
    int step = -1;  // 0-based, from its "Step_k" group
    // Where the position was written, or the object itself when it has none.
    Written placed;
    // Numeric component fields that were written ("Character.attackRange"), the level's
    // override over its template's.
    std::map<std::string, std::pair<double, Written>> fields;
    bool isUnit = false;   // it has a Character, its own or its template's
    bool blowsUp = false;  // a bomber: its blast kills whatever stands near it, its damage is not read
};

// Looks at the part after the first dot: "Character.attackRange" and "Character.range" match,
// "Character.rangeBonus" does not. The test is case-sensitive.
bool IsRange(const std::string& key) {
    const std::size_t dot = key.find('.');
    const std::string field = dot == std::string::npos ? key : key.substr(dot + 1);
    return field.ends_with("Range") || field == "range";
}

// Collects a unit's numeric fields from its templates, its own components and its overrides, in
// that order. Later writes replace earlier ones together with their origin, so the surviving entry
// names the place to edit.
class UnitReader {
public:
    // The component fields of a template (and the templates it copies).
    void TemplateFields(const AssetRoot& root, const std::string& projectPath, PlacedUnit& unit, int depth) {
        // Ends the recursion when templates copy each other in a circle. Walk starts at depth 0
        // and each template adds one, so up to eight nested templates are read and deeper ones are
        // ignored without an error.
        if (depth > 8)
            return;
        const AssetFile file = root.Resolve(projectPath);
        const Document& doc = Load(file);
        const Value* objects = doc.root().Find("objects");
        if (objects == nullptr || !objects->IsArray() || objects->Items().empty())
            return;
        // A template's first object stands for the unit; any others in the file are not read.
        ObjectFields(root, objects->Items().front(), file.label, unit, depth);
    }

    void ObjectFields(const AssetRoot& root, const Value& object, const std::string& label, PlacedUnit& unit,
                      int depth) {
        // The template must be read before the object's own fields so that those win. With
        // attackRange 1.5 in the template and 3 in the override, 3 is kept and a problem points at
        // the override.
        if (const std::string path = StringOf(object.Find("template")); !path.empty())
            TemplateFields(root, path, unit, depth + 1);
        if (const Value* components = object.Find("components");
            components != nullptr && components->IsArray()) {
            for (const Value& c : components->Items()) {
                if (!c.IsObject())
                    continue;
                const std::string type = StringOf(c.Find("type"));
                // Once set, both flags stay set, so a Character or a bomber's attack state found
                // in the template still counts for the object that uses it.
                unit.isUnit = unit.isUnit || type == "Character";
                unit.blowsUp = unit.blowsUp || type == "KamikadzeAttackState";
                Take(c, type, label, "", unit);
            }
        }
        // Overrides are keyed by component type, so {"Character": {"attackRange": 3}} replaces the
        // entry "Character.attackRange", while its subject keeps the "override." prefix to show
        // where it was written.
        if (const Value* overrides = object.Find("override"); overrides != nullptr && overrides->IsObject()) {
            for (const auto& member : overrides->Members())
                Take(member.value, member.key, label, "override.", unit);
        }
    }

    void Walk(const AssetRoot& root, const Value& objects, const glm::mat4& parent, int step,
              const std::string& label, std::vector<PlacedUnit>& units) {
        if (!objects.IsArray())
            return;
        for (const Value& object : objects.Items()) {
            if (!object.IsObject())
                continue;
            const glm::mat4 world = parent * LocalMatrix(object);
            const std::string name = StringOf(object.Find("name"));
            // Inherited from the parent, so a unit nested at any depth below "Step_2" gets step 1,
            // counted from 0. A name with no number after the underscore keeps the parent's step.
            int inStep = step;
            if (name.starts_with("Step_")) {
                try {
                    inStep = std::stoi(name.substr(5)) - 1;
                } catch (const std::exception&) {
                }
            }
            PlacedUnit unit;
            ObjectFields(root, object, label, unit, 0);
            if (unit.isUnit) {
                unit.id = StringOf(object.Find("id"));
                unit.name = name;
                // The fourth column of the matrix is its translation: the object's origin in world
                // space.
                unit.position = Vector3(world[3]);
                unit.step = inStep;
                const Value* at = object.Find("position");
                unit.placed = {label, at != nullptr ? at->position() : object.position(), "position"};
                units.push_back(std::move(unit));
            }
            // Children are walked even below a unit, each with a fresh PlacedUnit, so a parent's
            // fields do not leak into them.
            if (const Value* children = object.Find("children"))
                Walk(root, *children, world, inStep, label, units);
        }
    }

    // Parses a file on first use and hands out the stored document after that. If the parse
    // throws, nothing is stored and the next call tries again.
    const Document& Load(const AssetFile& file) {
        auto it = documents_.find(file.label);
        if (it == documents_.end())
            it = documents_.emplace(file.label, Document::Load(file.file, file.label)).first;
        return it->second;
    }

private:
    // Keeps numbers and drops every other kind of value. Assigning through operator[] is what lets
    // a later source replace an earlier one.
    static void Take(const Value& component, const std::string& type, const std::string& label,
                     const std::string& prefix, PlacedUnit& unit) {
        if (!component.IsObject())
            return;
        for (const auto& member : component.Members()) {
            if (member.value.IsNumber())
                unit.fields[type + "." + member.key] = {
                    member.value.AsDouble(),
                    {label, member.value.position(), prefix + type + "." + member.key}};
        }
    }

    // Callers hold references into this map while nested templates add entries. std::map keeps its
    // elements in place on insertion, which a vector would not, and nothing is erased.
    std::map<std::string, Document> documents_;
};

struct CameraPose {
    std::string name;
    Vector3 position{0};
    platform::Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};

// Searches the top-level objects alone, so the camera's written position and rotation are already
// those of the world. The first object with the name wins.
std::optional<CameraPose> FindCamera(const Value& objects, const std::string& name) {
    if (!objects.IsArray())
        return std::nullopt;
    for (const Value& object : objects.Items()) {
        if (!object.IsObject() || StringOf(object.Find("name")) != name)
            continue;
        CameraPose pose;
        pose.name = name;
        pose.position = VectorOf(object.Find("position")).value_or(Vector3(0));
        pose.rotation = platform::math::Euler(VectorOf(object.Find("rotationEuler")).value_or(Vector3(0)));
        // Without a Camera component or a numeric field of view, the pose's default of 60 degrees
        // stands.
        if (const Value* camera = ComponentOf(object, "Camera")) {
            if (const Value* fov = camera->Find("fieldOfView"); fov != nullptr && fov->IsNumber())
                pose.fieldOfView = static_cast<float>(fov->AsDouble());
        }
        return pose;
    }
    return std::nullopt;
}

// The pixel a point shows at (origin bottom-left); none behind the camera.
std::optional<platform::Vector2> Project(const CameraPose& camera, const Vector3& p,
                                         const LevelLayoutRules& rules) {
    // Undoes the camera's position and rotation, which leaves z as the depth in front of it.
    // Points at 0.1 or nearer are refused, since the divisions below need a positive depth.
    const Vector3 local = glm::inverse(camera.rotation) * (p - camera.position);
    if (local.z <= 0.1f)
        return std::nullopt;
    // The field of view is vertical and the width follows from the screen's shape. At 60 degrees
    // on 1080 by 1920, a point 10 deep is in view up to about 5.77 above or below the centre and
    // 3.25 to either side.
    const float halfHeight = std::tan(camera.fieldOfView * 0.5f * platform::math::kDegToRad);
    const float halfWidth = halfHeight * rules.screenWidth / rules.screenHeight;
    // The camera looks along +z with +y up; +x is its right as seen on screen... mirrored, as
    // the engine's camera space draws it (x right on the screen).
    const float x = local.x / (local.z * halfWidth);
    const float y = local.y / (local.z * halfHeight);
    // Maps -1..1 to the screen, so 0 becomes pixel 540 of 1080. Points outside are returned
    // unclamped, and Shown relies on that to detect them.
    return platform::Vector2((x + 1) * 0.5f * rules.screenWidth, (y + 1) * 0.5f * rules.screenHeight);
}

struct Step {
    // These defaults stand for a step entry that leaves out its z or its camera height.
    float z = 0, cameraY = 16;
};

}  // namespace

// The AssetError is built for its text and not thrown, so layout problems and reading errors share
// one format.
std::string LevelProblem::Line() const {
    return platform::AssetError(file, at, field, problem).what();
}

std::string LevelProblem::AboutTheUnit() const {
    return subject == "position" ? problem : subject + ": " + problem;
}

struct LevelLayoutChecker::Impl {
    AssetRoot root;  // a copy: callers may hand a temporary
    LevelLayoutRules rules;
    // Lives as long as the checker, so a template or location changed on disk after its first use
    // is not read again by the same checker.
    UnitReader reader;
    std::optional<CameraPose> stepView;  // Main's camera, before it is moved to a step

    // The height replaces the camera's own, while the step's z is added to it: with the camera at
    // z -10, a step at -20 is seen from -30. Its x, rotation and field of view stay as in Main.
    std::optional<CameraPose> ViewOf(float stepZ, float cameraY) const {
        if (!stepView)
            return std::nullopt;
        CameraPose view = *stepView;
        view.position.y = cameraY;
        view.position.z = stepView->position.z + stepZ;
        return view;
    }
};

LevelLayoutChecker::LevelLayoutChecker(const AssetRoot& root, LevelLayoutRules rules)
    : impl_(new Impl{root, rules, {}, std::nullopt}) {
    // A failure here must not stop the checker from being made. stepView stays empty, and then
    // Shown accepts every place and Check leaves out the screen test.
    try {
        const AssetFile main = root.ResolveScene("Main");
        if (const Value* objects = impl_->reader.Load(main).root().Find("objects"))
            impl_->stepView = FindCamera(*objects, "Main Camera");
    } catch (const std::exception&) {
        // No "Main" scene: reported by the validator already; no camera to check against.
    }
}

// Defined here, where Impl is complete, because the unique_ptr in the header cannot delete a type
// that is merely declared.
LevelLayoutChecker::~LevelLayoutChecker() = default;

const LevelLayoutRules& LevelLayoutChecker::rules() const {
    return impl_->rules;
}

bool LevelLayoutChecker::Shown(float stepZ, float cameraHeight, const Vector3& feet) const {
    const std::optional<CameraPose> camera = impl_->ViewOf(stepZ, cameraHeight);
    if (!camera)
        return true;
    const LevelLayoutRules& rules = impl_->rules;
    // Projects six points: the middle and both spare sides, each at the feet and one unit higher.
    // For feet at x 2 and a spare of 0.5, those are x 1.5, 2 and 2.5. One point off screen or
    // behind the camera fails the unit; a point exactly on the border still shows.
    for (float side : {-rules.screenSpare, 0.0f, rules.screenSpare}) {
        for (float up : {0.0f, 1.0f}) {
            const auto pixel = Project(*camera, feet + Vector3(side, up, 0), rules);
            if (!pixel || pixel->x < 0 || pixel->x > rules.screenWidth || pixel->y < 0 ||
                pixel->y > rules.screenHeight)
                return false;
        }
    }
    return true;
}

std::vector<LevelProblem> LevelLayoutChecker::Check(const Value& level, const Document& sceneDocument) {
    const LevelLayoutRules& rules = impl_->rules;
    UnitReader& reader = impl_->reader;
    // Throws if the location does not resolve, before any unit is looked at, so the caller gets
    // that one error and no partial list.
    const AssetFile location = impl_->root.Resolve(StringOf(level.Find("Location")));
    std::vector<Step> steps;
    if (const Value* data = level.Find("stepData"); data != nullptr && data->IsArray()) {
        for (const Value& s : data->Items()) {
            Step step;
            if (const Value* z = s.Find("z"); z != nullptr && z->IsNumber())
                step.z = static_cast<float>(z->AsDouble());
            // Despite its name, "cameraZ" is used as the camera's height, the y axis here.
            if (const Value* y = s.Find("cameraZ"); y != nullptr && y->IsNumber())
                step.cameraY = static_cast<float>(y->AsDouble());
            // Added even when its fields are missing, so that index k keeps matching the group
            // Step_(k+1).
            steps.push_back(step);
        }
    }
    std::vector<Box> boxes;
    if (const Value* objects = reader.Load(location).root().Find("objects"))
        CollectBoxes(*objects, glm::mat4(1), boxes);
    std::vector<PlacedUnit> units;
    if (const Value* objects = sceneDocument.root().Find("objects")) {
        // Obstacles may stand in the level scene as well as in the location, and both sets go into
        // one list.
        CollectBoxes(*objects, glm::mat4(1), boxes);
        // Step -1 marks units outside any Step_ group; they skip the step area and screen tests
        // but not the others.
        reader.Walk(impl_->root, *objects, glm::mat4(1), -1, sceneDocument.file(), units);
    }

    std::vector<LevelProblem> problems;
    for (const PlacedUnit& unit : units) {
        const auto add = [&](const Written& w, const std::string& problem) {
            const std::string field =
                w.subject == "position" ? unit.name + ".position" : unit.name + ": " + w.subject;
            problems.push_back({unit.id, w.file, w.at, field, w.subject, problem});
        };
        // Ranges and damage.
        for (const auto& [key, value] : unit.fields) {
            // A bomber's damage is exempt, but its ranges are still checked. Fields that were
            // written nowhere are not in the map and raise nothing.
            const bool damage = key == "Character.damage" && !unit.blowsUp;
            if (!damage && !IsRange(key))
                continue;
            const double v = value.first;
            // The finite test is needed as well: infinity is above 0 and would pass the comparison
            // alone.
            if (!std::isfinite(v) || v <= 0)
                add(value.second, "must be a positive, finite number, got " + Number(v));
        }
        const Vector3 p = unit.position;
        // Its step's area.
        if (unit.step >= 0 && unit.step < static_cast<int>(steps.size())) {
            // Steps run towards lower z, so the front is the larger bound. With steps at 0 and
            // -20, the first holds z between -20 and 0, and the last, having no successor, reaches
            // 20 further, to -40. A unit exactly on a bound is reported.
            const float front = steps[unit.step].z;
            const float back =
                unit.step + 1 < static_cast<int>(steps.size()) ? steps[unit.step + 1].z : front - 20;
            if (!(p.z < front && p.z > back))
                add(unit.placed, "z " + Number(p.z) + " is outside step " + std::to_string(unit.step + 1) +
                                     " (z from " + Number(front) + " to " + Number(back) + ")");
        } else if (unit.step >= static_cast<int>(steps.size())) {
            add(unit.placed, "in group Step_" + std::to_string(unit.step + 1) + " but the level has " +
                                 std::to_string(steps.size()) + " steps");
        }
        // With the default 8 and 0.6, a unit's centre may be at most 7.4 from the middle of the
        // field.
        if (std::abs(p.x) > rules.fieldHalfWidth - rules.clearance)
            add(unit.placed, "x " + Number(p.x) + " is off the field (x from " +
                                 Number(-rules.fieldHalfWidth) + " to " + Number(rules.fieldHalfWidth) + ")");
        // Obstacles.
        for (const Box& box : boxes) {
            const float d = box.FlatDistance(p);
            // The tenth of slack counts a unit placed slightly below the surface as standing on
            // the box and not as inside it.
            const bool onTop = p.y >= box.top - 0.1f;
            if (onTop) {
                // On top, just the rim matters: a unit 0.2 in from the side is reported, one 0.5
                // in is not. A unit at this height but beside the box has d of 0 or more and
                // passes, since the box does not reach up to it.
                if (d > -0.3f && d < 0)
                    add(unit.placed,
                        "stands on the edge of '" + box.name + "' (" + Number(-d) + " from its side)");
                continue;
            }
            if (p.y > box.top)
                continue;
            if (d < 0)
                add(unit.placed, "is inside obstacle '" + box.name + "'");
            else if (d < rules.clearance)
                // Cut down to the hundredth, not rounded: 0.595 is not "0.60 ... keep 0.60".
                add(unit.placed, "is " + Number(std::floor(d * 100 + 1e-3) / 100) + " from obstacle '" +
                                     box.name + "' (keep " + Number(rules.clearance) + " clear)");
        }
        // On screen from the view that shows its step.
        if (!impl_->stepView || unit.step < 0 || unit.step >= static_cast<int>(steps.size()))
            continue;
        // The step index was checked just above, so both lookups are in range. Each unit is judged
        // from its own step's view alone.
        if (!Shown(steps[unit.step].z, steps[unit.step].cameraY, p))
            add(unit.placed, "is not wholly on screen from the step view of step " +
                                 std::to_string(unit.step + 1) + " (keep " + Number(rules.screenSpare) +
                                 " either side of the unit in view)");
    }
    return problems;
}

std::vector<std::string> CheckLevelLayouts(const AssetRoot& root, const AssetFile& levelsAsset,
                                           const LevelLayoutRules& rules) {
    std::vector<std::string> problems;
    // One checker for the whole catalogue, so templates shared by several levels are parsed once.
    LevelLayoutChecker checker(root, rules);
    // Read outside the try below: a catalogue that cannot be read throws to the caller, while an
    // unreadable level costs that level alone.
    const Document catalogue = Document::Load(levelsAsset.file, levelsAsset.label);
    const Value* levels = catalogue.root().Find("Levels");
    if (levels == nullptr || !levels->IsArray())
        return problems;
    for (const Value& level : levels->Items()) {
        // Check returns its list when it is done, so a level that throws part way adds its one
        // error line and none of the problems found before it.
        try {
            const AssetFile scene = root.Resolve(StringOf(level.Find("Scene")));
            const Document document = Document::Load(scene.file, scene.label);
            for (const LevelProblem& problem : checker.Check(level, document))
                problems.push_back(problem.Line());
        } catch (const platform::AssetError& e) {
            problems.push_back(
                e.what());  // the reading errors are the validator's; a level checks what it can
        }
    }
    return problems;
}

}  // namespace tools
