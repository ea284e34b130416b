// Feeds arbitrary text to the scene reader as if it were a .skene file under assets/, builds the
// scene when it is valid and runs one frame. Bad data must only ever end in an AssetError.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/json/AssetError.h"
#include "platform/scenes/FieldWriter.h"
#include "platform/scenes/SceneBuilder.h"
#include "platform/scenes/SceneParser.h"

namespace {

using namespace platform;

enum class Mood { Calm, Angry, Scared };

}  // namespace

template <>
struct platform::EnumNames<Mood> {
    static constexpr std::array<std::string_view, 3> names{"Calm", "Angry", "Scared"};
};

namespace {

struct Waypoint {
    float z = 0;
    Vector3 point{0, 0, 0};
    Ref<GameObject> marker;
    std::vector<int> tags;
    void Fields(Archive& ar) {
        ar("z", z);
        ar("point", point);
        ar("marker", marker);
        ar("tags", tags);
    }
};

// One of every kind of field, so every reader path is reachable from the text.
class FuzzUnit final : public Component {
    SKYHAND_COMPONENT(FuzzUnit)

public:
    int health = 100;
    float speed = 1;
    bool hostage = false;
    std::string label;
    Mood mood = Mood::Calm;
    Color tint;
    Vector2 size{1, 1};
    Vector3 offset{0, 0, 0};
    Vector4 params{0, 0, 0, 0};
    std::vector<Waypoint> route;
    std::vector<std::vector<float>> grid;
    Ref<FuzzUnit> buddy;
    Ref<GameObject> home;
    Ref<Transform> launch;

    void Fields(Archive& ar) override {
        ar("health", health);
        ar("speed", speed);
        ar("hostage", hostage);
        ar("label", label);
        ar("mood", mood);
        ar("tint", tint);
        ar("size", size);
        ar("offset", offset);
        ar("params", params);
        ar("route", route);
        ar("grid", grid);
        ar("buddy", buddy);
        ar("home", home);
        ar("launch", launch);
    }
    void Update() override {
        if (buddy)
            buddy->health -= 1;
    }
};

class FuzzMarker final : public Component {
    SKYHAND_COMPONENT(FuzzMarker)

public:
    std::string label;
    void Fields(Archive& ar) override { ar("label", label); }
};

const ComponentRegistry& Registry() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        r.Register<FuzzUnit>();
        r.Register<FuzzMarker>();
        return r;
    }();
    return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const AssetRoot root(SKYHAND_SOURCE_DIR "/assets", "assets");
    const AssetFile file{root.directory() / "Fuzz.skene", "Fuzz.skene", "Assets/Fuzz.skene",
                         "assets/Fuzz.skene"};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        SceneParser parser(root, Registry());
        auto description = parser.ParseText(text, file);
        World world;
        Scene& scene = world.CreateScene(description->name, description->projectPath);
        for (GameObject* made : BuildScene(*description, scene))
            World::CallOnCreate(*made);
        world.Step();
        for (FuzzUnit* unit : world.FindObjectsOfType<FuzzUnit>(true))
            (void)FieldWriter::Write(*unit).dump();
    } catch (const AssetError&) {
        // Bad data is reported, never crashes: that is what is being checked.
    }
    return 0;
}
