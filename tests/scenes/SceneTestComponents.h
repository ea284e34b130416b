/*
 * Supplies the component types for scene fixtures and a function that enters them into a
 * ComponentRegistry. The components, and Step, pair key names with members in Fields, so a new
 * member stays out of the archive until it gets a line there. Recorder instances share one static
 * journal that nothing here empties, so entries last from one test to the next unless a test
 * clears them.
 */
#pragma once
// Components the scene tests build their fixture scenes from, and the registry that knows them.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/scenes/AssetRoot.h"
#include "platform/scenes/ComponentRegistry.h"

namespace scenes_test {

using namespace platform;

enum class Side { Hero, Enemy };

}  // namespace scenes_test

template <>
struct platform::EnumNames<scenes_test::Side> {
    // Kept in the order of Side's enumerators, Hero at 0 and Enemy at 1; a new enumerator needs
    // its name at the same position and a larger array size.
    static constexpr std::array<std::string_view, 2> names{"Hero", "Enemy"};
};

namespace scenes_test {

using namespace platform;

class IAttackable {
public:
    virtual ~IAttackable() = default;
    virtual int Health() const = 0;
};

struct Step {
    float z = 0;
    Vector3 landing{0, 0, 0};
    Ref<GameObject> marker;

    void Fields(Archive& ar) {
        ar("z", z);
        ar("landing", landing);
        ar("marker", marker);
    }
};

class Unit final : public Component, public IAttackable {
    SKYHAND_COMPONENT(Unit)

public:
    int maxHealth = 100;
    float speed = 1.5f;
    bool isHostage = false;
    std::string label;
    Side side = Side::Hero;
    Color tint{1, 1, 1, 1};
    Vector3 offset{0, 0, 0};
    std::vector<Step> steps;
    Ref<Unit> buddy;
    // Typed by an interface that is not itself a Component; Unit fits because it derives from
    // both.
    Ref<IAttackable> target;
    Ref<GameObject> self;
    Ref<GameObject> home;
    Ref<Transform> launch;

    int Health() const override { return maxHealth; }

    void Fields(Archive& ar) override {
        ar("maxHealth", maxHealth);
        ar("speed", speed);
        ar("isHostage", isHostage);
        ar("label", label);
        ar("side", side);
        ar("tint", tint);
        ar("offset", offset);
        ar("steps", steps);
        ar("buddy", buddy);
        ar("target", target);
        ar("self", self);
        ar("home", home);
        ar("launch", launch);
    }
};

class Marker final : public Component {
    SKYHAND_COMPONENT(Marker)

public:
    std::string label;
    void Fields(Archive& ar) override { ar("label", label); }
};

// Notes its hooks in one journal shared by every recorder: "<tag>:create", "<tag>:start".
class Recorder final : public Component {
    SKYHAND_COMPONENT(Recorder)

public:
    // The function-local static is built on first use, so no caller depends on static
    // initialization order.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    std::string tag;
    void Fields(Archive& ar) override { ar("tag", tag); }
    void OnCreate() override { Journal().push_back(tag + ":create"); }
    void OnStart() override { Journal().push_back(tag + ":start"); }
    void OnDestroy() override { Journal().push_back(tag + ":destroy"); }
};

inline void RegisterTestComponents(ComponentRegistry& registry) {
    registry.Register<Unit>();
    registry.Register<Marker>();
    registry.Register<Recorder>();
}

inline AssetRoot FixtureRoot() {
    // Adjacent string literals are joined here, so the macro must expand to a string literal.
    return AssetRoot(SKYHAND_SOURCE_DIR "/tests/fixtures", "tests/fixtures");
}

}  // namespace scenes_test
