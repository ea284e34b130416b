/*
 * Keeps a level as two JSON values, the scene and its catalogue entry, and edits them through
 * Apply, which runs a change on a copy and swaps it in only if it went through. Commands therefore
 * throw EditError midway without cleaning up. Unit places go through PutOnGround, which asks the
 * location's ground for a landing point, and the scene's groups are kept parallel to the step
 * records, group k holding the units of step k. Nothing reaches the disk before Save, which reads
 * the catalogue afresh and replaces or appends this level's entry alone.
 */
#include "editor/LevelEditor.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/files/AtomicFile.h"
#include "platform/json/JsonDocument.h"
#include "platform/scenes/AssetRoot.h"

namespace editor {

namespace {

constexpr const char* kCatalogue = "Assets/Resources/Levels.asset";
constexpr const char* kFirstLocation = "Assets/Scenes/Location_1.skene";

// Binary mode keeps line ends as they are, so Save can compare the text byte for byte. A file that
// cannot be opened reads as empty text.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Read strictly first, so a broken file is named with its line and column.
Json ReadJson(const platform::AssetFile& file) {
    platform::json::Document::Load(file.file, file.label);
    return Json::parse(ReadText(file.file));
}

// Places are kept to a hundredth: what a designer can aim at, and short in the file.
Json Coordinate(double v) {
    // 1.236 becomes 1.24. The test for zero also catches the negative zero that rounding -0.001
    // gives, which would otherwise be written as -0.0.
    const double rounded = std::round(v * 100) / 100;
    return rounded == 0 ? Json(0.0) : Json(rounded);
}

// A height that would round to nothing becomes the integer 0, so a unit on the floor is written
// with a plain 0; 0.006 still becomes 0.01.
Json Height(double y) {
    return std::abs(y) < 0.005 ? Json(0) : Coordinate(y);
}

// Writes 5.0 as 5 and leaves 2.5 alone. The limit of 1e9 keeps the cast well inside the range of
// long long.
Json WholeOrNot(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e9)
        return Json(static_cast<long long>(v));
    return Json(v);
}

// A step record's depth moved by `by`, an integer staying an integer.
void Shift(Json& number, double by) {
    // For an integer record `by` loses its fraction in the cast, which costs nothing for the whole
    // step depth of 20.
    number = number.is_number_integer() ? Json(number.get<long long>() + static_cast<long long>(by))
                                        : Json(number.get<double>() + by);
}

// "Assets/Templates/HeroSword.skene" gives "HeroSword"; a unit without a template gives an empty
// name.
std::string TemplateOf(const Json& unit) {
    const std::string path = unit.value("template", std::string());
    return std::filesystem::path(path).stem().string();
}

// "HeroSword" becomes "Hero Sword": a space goes before each capital but the first letter.
std::string Words(const std::string& camel) {
    std::string out;
    for (const char c : camel) {
        // The cast matters, as isupper is undefined for the negative values a plain char can hold.
        if (std::isupper(static_cast<unsigned char>(c)) && !out.empty())
            out += ' ';
        out += c;
    }
    return out;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

double StepZ(const Json& entry, int step) {
    return entry.at("stepData").at(static_cast<std::size_t>(step)).at("z").get<double>();
}

// The 0-based step whose depth range holds z (see StepData::z), or -1.
int StepHolding(const Json& entry, double z) {
    // Both bounds are strict and the last step has no lower one. With step depths 0, -20 and -40,
    // z -5 is in step 0 and z -70 in step 2, while 0 and -20 lie on a boundary and give -1.
    const Json& steps = entry.at("stepData");
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const bool last = k + 1 == steps.size();
        if (z < steps[k].at("z").get<double>() && (last || z > steps[k + 1].at("z").get<double>()))
            return static_cast<int>(k);
    }
    return -1;
}

Json& Groups(Json& scene) {
    return scene.at("objects");
}

}  // namespace

// The ground maker is only stored here; the first call of ground() runs it, so a level can be
// opened and read without loading a location.
LevelEditor::LevelEditor(std::filesystem::path assetsDir, int level, GroundMaker makeGround)
    : assetsDir_(std::move(assetsDir)), makeGround_(std::move(makeGround)) {
    const Json catalogue = ReadCatalogue();
    const Json& levels = catalogue.at("Levels");
    if (level < 0 || level > static_cast<int>(levels.size()))
        throw EditError("no level " + std::to_string(level) + " in the catalogue (it holds " +
                        std::to_string(levels.size()) + ")");
    // A new level is numbered after the last one: with three in the catalogue it becomes level 4
    // with the scene Level_4.skene. It lives in memory until Save, starting with one step and one
    // empty group.
    if (level == 0) {
        isNew_ = true;
        level_ = static_cast<int>(levels.size()) + 1;
        const std::string name = "Level_" + std::to_string(level_);
        state_.entry = Json::object();
        state_.entry["Scene"] = "Assets/Scenes/" + name + ".skene";
        state_.entry["Location"] = kFirstLocation;
        state_.entry["stepData"] = Json::parse(
            R"([{"z": 0, "cameraZ": 16, "LandingPosition": [0, 0, -5], "LandingHalfSize": [3, 0, 1], "ExitPosition": [0, 0, -18]}])");
        state_.scene = Json::parse(R"({"objects": [{"name": "Step_1", "children": []}]})");
        return;
    }
    level_ = level;
    state_.entry = levels.at(static_cast<std::size_t>(level - 1));
    const platform::AssetRoot root(assetsDir_);
    state_.scene = ReadJson(root.Resolve(state_.entry.at("Scene").get<std::string>()));
    // One group per step, even for a step without units yet (a shipped level has them all, and
    // stays as it is).
    if (Groups(state_.scene).size() < state_.entry.at("stepData").size()) {
        // Regroup turns the bare objects added here into named groups with an empty child list.
        // This happens before any command and outside Apply, so Undo cannot take it back.
        while (Groups(state_.scene).size() < state_.entry.at("stepData").size())
            Groups(state_.scene).push_back(Json::object());
        Regroup(state_);
    }
}

LevelEditor::~LevelEditor() = default;

// Reads the disk at each call and caches nothing, which is what lets CatalogueFileText see changes
// made since the level was opened.
Json LevelEditor::ReadCatalogue() const {
    return ReadJson(platform::AssetRoot(assetsDir_).Resolve(kCatalogue));
}

// The ground is rebuilt when the location in the current state differs from the one it was made
// for, so undoing a SetLocation switches it back too. The reference returned holds until the next
// such switch.
LevelGround& LevelEditor::ground() {
    const std::string location = state_.entry.at("Location").get<std::string>();
    if (!ground_ || groundLocation_ != location) {
        // Dropped before the new one is made: if the maker throws, ground_ stays empty and the
        // next call tries again instead of serving the old location.
        ground_.reset();
        ground_ = makeGround_(location);
        groundLocation_ = location;
    }
    return *ground_;
}

int LevelEditor::StepCount() const {
    return static_cast<int>(state_.entry.at("stepData").size());
}

// A unit's step is the index of the group that holds it, not worked out from its z. A missing or
// malformed position or rotation leaves the view's zeros.
std::vector<UnitView> LevelEditor::Units() const {
    std::vector<UnitView> units;
    const Json& groups = state_.scene.at("objects");
    for (std::size_t k = 0; k < groups.size(); ++k) {
        for (const Json& unit : groups[k].value("children", Json::array())) {
            UnitView view;
            view.id = unit.value("id", std::string());
            view.templateName = TemplateOf(unit);
            view.step = static_cast<int>(k);
            if (const auto p = unit.find("position"); p != unit.end() && p->size() == 3)
                view.position = {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>()};
            if (const auto r = unit.find("rotationEuler"); r != unit.end() && r->size() == 3)
                view.turn = (*r)[1].get<float>();
            units.push_back(view);
        }
    }
    return units;
}

// The one way commands change state_. The change works on `next`, so an exception from it leaves
// the level and both histories untouched. Inside a change, Units() and ground() still read the old
// state_; edits must go to the State passed in.
template <class Change>
void LevelEditor::Apply(Change change) {
    State next = state_;
    change(next);
    // A change that alters nothing adds no undo entry and keeps the redo list.
    if (next == state_)
        return;
    undo_.push_back(std::move(state_));
    redo_.clear();
    state_ = std::move(next);
}

// Undo and Redo mirror each other: the current state moves to one list and the newest of the other
// takes its place. With an empty list they return false and change nothing.
bool LevelEditor::Undo() {
    if (undo_.empty())
        return false;
    redo_.push_back(std::move(state_));
    state_ = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

bool LevelEditor::Redo() {
    if (redo_.empty())
        return false;
    undo_.push_back(std::move(state_));
    state_ = std::move(redo_.back());
    redo_.pop_back();
    return true;
}

// Works on the state passed in, so commands can look into Apply's copy. The reference points into
// that JSON and must not be used after units are taken out of or added to its group.
Json& LevelEditor::UnitById(State& state, const std::string& id, int argument) const {
    for (Json& group : Groups(state.scene)) {
        if (!group.contains("children"))
            continue;
        for (Json& unit : group["children"]) {
            if (unit.value("id", std::string()) == id)
                return unit;
        }
    }
    throw EditError("no unit '" + id + "' in the level", argument);
}

// Throws before touching the unit when nothing can land there; `argument` tells the caller's
// command which of its arguments to blame.
void LevelEditor::PutOnGround(Json& unit, float x, float z, int argument) {
    const std::optional<platform::Vector3> landed = ground().LandingPoint(x, z);
    if (!landed) {
        std::ostringstream where;
        where << "x " << x << ", z " << z;
        throw EditError(
            "no room for a unit at " + where.str() + " (a rock's side, a wall's top or off the field)",
            argument);
    }
    // The landing point's own x and z are stored, not the ones asked for.
    unit["position"] = Json::array({Coordinate(landed->x), Height(landed->y), Coordinate(landed->z)});
}

// Restores the names after groups were moved or added: when step 2 of three is removed, the group
// called Step_3 stands second and becomes Step_2. It also makes sure of a child list, which the
// loops over "children" rely on.
void LevelEditor::Regroup(State& state) const {
    Json& groups = Groups(state.scene);
    for (std::size_t k = 0; k < groups.size(); ++k) {
        const std::string name = "Step_" + std::to_string(k + 1);
        if (groups[k].value("name", std::string()) != name)
            groups[k]["name"] = name;
        if (!groups[k].contains("children"))
            groups[k]["children"] = Json::array();
    }
}

namespace {

int StepOfUnit(Json& scene, const std::string& id) {
    Json& groups = Groups(scene);
    for (std::size_t k = 0; k < groups.size(); ++k) {
        for (const Json& unit : groups[k].value("children", Json::array())) {
            if (unit.value("id", std::string()) == id)
                return static_cast<int>(k);
        }
    }
    return -1;
}

// Removes the unit and hands it back, or gives a null value for an unknown id, so callers look the
// id up first.
Json TakeUnit(Json& scene, const std::string& id) {
    for (Json& group : Groups(scene)) {
        if (!group.contains("children"))
            continue;
        Json& children = group["children"];
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (children[i].value("id", std::string()) == id) {
                // Copied before the erase, which shifts the later units down and would leave a
                // reference on the wrong one.
                Json unit = children[i];
                children.erase(i);
                return unit;
            }
        }
    }
    return Json();
}

}  // namespace

namespace {

// A unit template: its object is a Character, its own or the template's it copies (a hostage is
// a hero swordsman told it is held).
bool IsUnitTemplate(const std::filesystem::path& assetsDir, const std::filesystem::path& file,
                    int depth = 0) {
    // The depth limit ends the search when templates copy each other in a circle.
    if (depth > 8 || !std::filesystem::is_regular_file(file))
        return false;
    // Parsed without exceptions: broken text gives a value that is no object, so the file merely
    // does not count as a unit template.
    const Json scene = Json::parse(ReadText(file), nullptr, false);
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array() ||
        scene["objects"].empty())
        return false;
    const Json& object = scene["objects"][0];
    for (const Json& component : object.value("components", Json::array())) {
        if (component.is_object() && component.value("type", std::string()) == "Character")
            return true;
    }
    // No Character of its own, so the answer is that of the template it copies, followed down the
    // chain.
    const std::string copied = object.value("template", std::string());
    return !copied.empty() &&
           IsUnitTemplate(assetsDir, platform::AssetRoot(assetsDir).Resolve(copied, false).file, depth + 1);
}

}  // namespace

// Checks the template before Apply, then builds the whole unit and adds it last, so a failed
// landing leaves no half-made unit behind.
std::string LevelEditor::Place(const std::string& templateName, float x, float z) {
    const std::filesystem::path file = assetsDir_ / "Templates" / (templateName + ".skene");
    if (templateName.find('/') != std::string::npos || !IsUnitTemplate(assetsDir_, file)) {
        std::string known;
        // Only on failure is the folder searched, to list the names that would have worked.
        for (const auto& entry : std::filesystem::directory_iterator(assetsDir_ / "Templates")) {
            if (entry.path().extension() == ".skene" && IsUnitTemplate(assetsDir_, entry.path()))
                known += (known.empty() ? "" : ", ") + entry.path().stem().string();
        }
        throw EditError("no unit template '" + templateName + "' (unit templates: " + known + ")", 0);
    }
    std::string id;
    Apply([&](State& s) {
        const int step = StepHolding(s.entry, z);
        if (step < 0)
            throw EditError("z " + std::to_string(z) + " lies in no step of the level", 2);
        const std::string prefix = Lower(templateName) + "_";
        // One above the highest number in use: with herosword_1 and herosword_3 the next is
        // herosword_4, so gaps are not filled. An id whose ending is no number makes stoi throw
        // and is passed over.
        int next = 1;
        for (const UnitView& unit : Units()) {
            if (unit.id.starts_with(prefix)) {
                try {
                    next = std::max(next, std::stoi(unit.id.substr(prefix.size())) + 1);
                } catch (const std::exception&) {
                }
            }
        }
        id = prefix + std::to_string(next);
        const bool hero = templateName.starts_with("Hero") || templateName.starts_with("Hostage");
        Json unit = Json::object();
        unit["id"] = id;
        unit["name"] = Words(templateName) + " " + std::to_string(next);
        unit["template"] = "Assets/Templates/" + templateName + ".skene";
        PutOnGround(unit, x, z, 1);
        // Heroes face down the field towards the enemies, enemies face back at them.
        unit["rotationEuler"] = Json::array({0, hero ? 180 : 0, 0});
        Groups(s.scene).at(static_cast<std::size_t>(step))["children"].push_back(unit);
    });
    return id;
}

// Expects an id that exists. The step is found from z before anything moves, and the landing point
// is looked up last.
void LevelEditor::PutUnit(State& s, const std::string& id, float x, float z, int xArgument, int zArgument) {
    const int step = StepHolding(s.entry, z);
    if (step < 0)
        throw EditError("z " + std::to_string(z) + " lies in no step of the level", zArgument);
    // Taken out only when the step changes; a unit that stays in its step keeps its place in the
    // group's order, while one that changes step goes to the end of the new group.
    if (step != StepOfUnit(s.scene, id))
        Groups(s.scene).at(static_cast<std::size_t>(step))["children"].push_back(TakeUnit(s.scene, id));
    // Looked up again, since the unit may have just moved to another group.
    PutOnGround(UnitById(s, id, 0), x, z, xArgument);
}

void LevelEditor::Move(const std::string& id, float x, float z) {
    Apply([&](State& s) {
        // Called for its exception, so an unknown id is reported before a z outside the level is.
        UnitById(s, id, 0);
        PutUnit(s, id, x, z, 1, 2);
    });
}

namespace {

double Facing(const Json& unit) {
    const auto rotation = unit.find("rotationEuler");
    return rotation != unit.end() && rotation->size() == 3 ? (*rotation)[1].get<double>() : 0;
}

// fmod keeps the sign, so -90 first stays -90 and then becomes 270; 450 becomes 90. Only the turn
// about the vertical is replaced, the other two angles stay.
void TurnTo(Json& unit, double degrees) {
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0)
        turn += 360;
    Json rotation = unit.value("rotationEuler", Json::array({0, 0, 0}));
    rotation[1] = WholeOrNot(std::round(turn * 100) / 100);
    unit["rotationEuler"] = rotation;
}

// Height is left out: group moves are worked out on the flat, and PutOnGround finds the new
// height.
platform::Vector3 FlatPlace(const Json& unit) {
    const Json& p = unit.at("position");
    return {p[0].get<float>(), 0, p[2].get<float>()};
}

}  // namespace

void LevelEditor::Turn(const std::string& id, float degrees) {
    Apply([&](State& s) { TurnTo(UnitById(s, id, 0), degrees); });
}

void LevelEditor::Delete(const std::string& id) {
    DeleteUnits({id});
}

// Units are put down one after another in the same copy, so if the third cannot land, the first
// two have not moved either.
void LevelEditor::MoveUnits(const std::vector<std::string>& ids, float dx, float dz) {
    Apply([&](State& s) {
        for (const std::string& id : ids) {
            const platform::Vector3 from = FlatPlace(UnitById(s, id, -1));
            PutUnit(s, id, from.x + dx, from.z + dz, 0, 1);
        }
    });
}

void LevelEditor::TurnUnits(const std::vector<std::string>& ids, float degrees) {
    Apply([&](State& s) {
        // The average place, finished before any unit moves; otherwise units already turned would
        // drag the centre along.
        platform::Vector3 middle(0);
        for (const std::string& id : ids)
            middle += FlatPlace(UnitById(s, id, -1)) / static_cast<float>(ids.size());
        // The engine's own turn about the vertical, so places turn the way facings do.
        const platform::Quaternion turn = platform::math::Euler(platform::Vector3(0, degrees, 0));
        for (const std::string& id : ids) {
            Json& unit = UnitById(s, id, -1);
            // The facing is changed through `unit` before PutUnit, which may move the unit to
            // another group and leave this reference pointing nowhere good.
            TurnTo(unit, Facing(unit) + degrees);
            // A single unit is its own middle, so it is not put down again and its position stays
            // exactly as written. Two units at x 0 and x 4 on z -10, turned by 90, end at x 2 on z
            // -8 and -12.
            if (ids.size() > 1) {
                const platform::Vector3 to = middle + turn * (FlatPlace(unit) - middle);
                PutUnit(s, id, to.x, to.z, 0, 0);
            }
        }
    });
}

void LevelEditor::DeleteUnits(const std::vector<std::string>& ids) {
    Apply([&](State& s) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Checks the id, as TakeUnit would pass over an unknown one in silence. An id listed
            // twice fails at its second place, and then none is deleted.
            UnitById(s, ids[i], static_cast<int>(i));
            TakeUnit(s.scene, ids[i]);
        }
    });
}

void LevelEditor::Set(const std::string& id, const std::string& component, const std::string& field,
                      double value) {
    // The indexing creates the override, the component and the field where they are missing.
    Apply([&](State& s) { UnitById(s, id, 0)["override"][component][field] = WholeOrNot(value); });
}

void LevelEditor::AddStep() {
    Apply([&](State& s) {
        Json& steps = s.entry.at("stepData");
        if (steps.size() >= kMaxSteps)
            throw EditError("a level holds at most " + std::to_string(kMaxSteps) +
                            " steps: the location ends there");
        // The copy takes over all fields of the last step, camera included; only the three depths
        // shift. After a last step at z -20 the new one is at -40.
        Json next = steps.back();
        Shift(next.at("z"), -kStepDepth);
        Shift(next.at("LandingPosition").at(2), -kStepDepth);
        Shift(next.at("ExitPosition").at(2), -kStepDepth);
        steps.push_back(next);
        // Added together with the record to keep groups and steps equal in number; Regroup then
        // names it.
        Groups(s.scene).push_back(Json::object());
        Regroup(s);
    });
}

// Step records belong to places in the field and stay there: the last record is dropped, and the
// groups behind the removed one slide onto the records before them.
void LevelEditor::RemoveStep(int step) {
    Apply([&](State& s) {
        const int count = static_cast<int>(s.entry.at("stepData").size());
        if (step < 1 || step > count)
            throw EditError("no step " + std::to_string(step) + ": the level has " + std::to_string(count),
                            0);
        if (count == 1)
            throw EditError("a level keeps at least one step", 0);
        // The steps after it move one place up the field, units and all.
        std::vector<int> order;
        for (int k = 0; k < count; ++k) {
            if (k != step - 1)
                order.push_back(k);
        }
        Json& groups = Groups(s.scene);
        Json moved = Json::array();
        for (std::size_t place = 0; place < order.size(); ++place)
            moved.push_back(groups.at(static_cast<std::size_t>(order[place])));
        // Kept from before the erase, because the depth the last group comes from is in the record
        // about to go.
        const Json old = s.entry;
        s.entry.at("stepData").erase(static_cast<std::size_t>(count - 1));
        groups = moved;
        for (std::size_t place = 0; place < order.size(); ++place) {
            // With depths 0, -20 and -40 and step 2 removed, the third group moves by -20 - (-40)
            // = 20, so its unit at z -45 lands at z -25.
            const double by = StepZ(s.entry, static_cast<int>(place)) - StepZ(old, order[place]);
            for (Json& unit : groups[place]["children"]) {
                const Json& p = unit.at("position");
                PutOnGround(unit, p[0].get<float>(), static_cast<float>(p[2].get<double>() + by), 0);
            }
        }
        Regroup(s);
    });
}

// Reorders the groups while the step records keep their places, then shifts units by the
// difference in depth between their old and new place. Equal `from` and `to` give the same order.
void LevelEditor::MoveStep(int from, int to) {
    Apply([&](State& s) {
        const int count = static_cast<int>(s.entry.at("stepData").size());
        for (const auto& [value, argument] : {std::pair{from, 1}, std::pair{to, 2}}) {
            if (value < 1 || value > count)
                throw EditError(
                    "no step " + std::to_string(value) + ": the level has " + std::to_string(count),
                    argument);
        }
        std::vector<int> order;
        for (int k = 0; k < count; ++k)
            order.push_back(k);
        // Taken out first, then inserted by its final place: with four steps, moving 1 to 3 turns
        // 0 1 2 3 into 1 2 3 and then 1 2 0 3.
        order.erase(order.begin() + (from - 1));
        order.insert(order.begin() + (to - 1), from - 1);
        // A full copy, since groups are overwritten in place and a later place may need one that
        // is already gone.
        const Json old = Groups(s.scene);
        Json& groups = Groups(s.scene);
        for (std::size_t place = 0; place < order.size(); ++place) {
            groups[place] = old.at(static_cast<std::size_t>(order[place]));
            const double by = StepZ(s.entry, static_cast<int>(place)) - StepZ(s.entry, order[place]);
            // Groups that stay where they were are not put down again, so their positions keep the
            // exact values in the file.
            if (by == 0)
                continue;
            for (Json& unit : groups[place]["children"]) {
                const Json& p = unit.at("position");
                PutOnGround(unit, p[0].get<float>(), static_cast<float>(p[2].get<double>() + by), 1);
            }
        }
        Regroup(s);
    });
}

void LevelEditor::Assign(const std::string& id, int step) {
    Apply([&](State& s) {
        UnitById(s, id, 0);
        const int count = static_cast<int>(s.entry.at("stepData").size());
        if (step < 1 || step > count)
            throw EditError("no step " + std::to_string(step) + ": the level has " + std::to_string(count),
                            1);
        const int from = StepOfUnit(s.scene, id);
        // Leaves the change only; Apply then finds the states equal and records nothing.
        if (from == step - 1)
            return;
        Json unit = TakeUnit(s.scene, id);
        const Json& p = unit.at("position");
        // Keeps the distance from the step's start: a unit at z -5 in a step starting at 0 goes to
        // z -25 in one starting at -20.
        const double z = p[2].get<double>() - StepZ(s.entry, from) + StepZ(s.entry, step - 1);
        PutOnGround(unit, p[0].get<float>(), static_cast<float>(z), 1);
        Groups(s.scene).at(static_cast<std::size_t>(step - 1))["children"].push_back(unit);
    });
}

// "2" is read as "Location_2". The name and its scene file are checked before Apply. Units keep
// their positions, and from then on ground() answers for the new location.
void LevelEditor::SetLocation(const std::string& location) {
    std::string name = location;
    if (!name.empty() &&
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
        name = "Location_" + name;
    const std::string path = "Assets/Scenes/" + name + ".skene";
    if (name.find('/') != std::string::npos || !name.starts_with("Location_") ||
        !std::filesystem::is_regular_file(platform::AssetRoot(assetsDir_).Resolve(path, false).file))
        throw EditError("no location '" + location + "' (Location_1, Location_2, ... under Scenes)", 0);
    Apply([&](State& s) { s.entry["Location"] = path; });
}

std::filesystem::path LevelEditor::SceneFile() const {
    return platform::AssetRoot(assetsDir_).Resolve(state_.entry.at("Scene").get<std::string>(), false).file;
}

std::filesystem::path LevelEditor::CatalogueFile() const {
    return platform::AssetRoot(assetsDir_).Resolve(kCatalogue).file;
}

std::string LevelEditor::SceneFileText() const {
    return SceneText(state_.scene);
}

// Builds the text from a fresh read and refuses if this level's place no longer matches. With
// three levels at opening, a new level expects index 3; if someone has added a fourth meanwhile,
// it throws rather than take another number.
std::string LevelEditor::CatalogueFileText() const {
    // The catalogue as it is on disk now, so others' changes to other levels stay.
    Json catalogue = ReadCatalogue();
    Json& levels = catalogue.at("Levels");
    const std::size_t at = static_cast<std::size_t>(level_ - 1);
    if (isNew_) {
        if (levels.size() != at)
            throw EditError("the catalogue changed on disk: level " + std::to_string(level_) +
                            " is no longer the next one; open the level again");
        levels.push_back(state_.entry);
    } else {
        // The scene path is what identifies the level: a different one at this index means levels
        // were moved or replaced on disk.
        if (at >= levels.size() || levels[at].value("Scene", std::string()) != state_.entry.at("Scene"))
            throw EditError("the catalogue changed on disk: level " + std::to_string(level_) +
                            " is no longer this level's scene; open the level again");
        levels[at] = state_.entry;
    }
    return CatalogueText(catalogue);
}

// Both texts are built before the first write, so a catalogue that changed on disk throws with
// neither file touched.
void LevelEditor::Save() {
    const std::filesystem::path sceneFile = SceneFile();
    // Only a new level is stopped by an existing scene file, which it would otherwise overwrite.
    if (isNew_ && std::filesystem::exists(sceneFile))
        throw EditError(sceneFile.string() + " exists but is no level of the catalogue: move it away first");
    const std::string catalogue = CatalogueFileText();
    const std::string scene = SceneFileText();
    // An unchanged file is left alone, its time stamp too.
    if (!std::filesystem::exists(sceneFile) || ReadText(sceneFile) != scene)
        platform::WriteFileAtomically(sceneFile, scene);
    if (ReadText(CatalogueFile()) != catalogue)
        platform::WriteFileAtomically(CatalogueFile(), catalogue);
    // From now on the level has its place in the catalogue, and the next Save replaces the entry
    // instead of appending a second one.
    isNew_ = false;
}

}  // namespace editor
