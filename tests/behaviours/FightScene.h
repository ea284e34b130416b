/*
 * Builds a complete battle in its constructor, steps it until one side has nobody alive, and sums
 * up the result in plain values. The constructor depends on its order: component types are
 * registered before the scene is loaded, extra units are placed before the navmesh is built, and
 * the roster is filled before the first unit wakes. From then on the units are reached through the
 * world's roster, which the counts and the summary share. The settings source is static, outside
 * the world, so the destructor resets it once the world is gone.
 */
#pragma once
// The fight fixture (tests/fixtures/behaviours/Scenes/Fight.skene) loaded into a world of its own,
// with every unit in play and woken, the way the game root starts a step. Used by the fight test
// and the fight benchmark.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "behaviours/RegisterBehaviours.h"
#include "levels/GameSettings.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/navigation/components/NavigationSurface.h"
#include "platform/navigation/components/RegisterNavigationComponents.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/RegisterPhysicsComponents.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderComponents.h"
#include "platform/scenes/SceneLoader.h"
#include "units/RegisterUnits.h"
#include "units/UnitRoster.h"

#ifndef SKYHAND_SOURCE_DIR
// Without a definition from the build, paths start at the working directory. It must be a string
// literal, because the paths below are joined to it at compile time.
#define SKYHAND_SOURCE_DIR "."
#endif

namespace behaviour_test {

class FightScene {
public:
    struct Outcome {
        bool ended = false;
        std::uint64_t frames = 0;
        int heroesAlive = 0;
        int enemiesAlive = 0;
        // "name health" of every living unit, in roster order.
        std::vector<std::string> survivors;
        unsigned shots = 0;
        unsigned explosions = 0;
    };

    // Adds units to the loaded scene before the navmesh is built and the units are woken.
    using Placer = std::function<void(platform::World&)>;

    // `scenePath` is a project path under tests/fixtures/behaviours.
    explicit FightScene(const std::string& scenePath = "Assets/Scenes/Fight.skene",
                        const Placer& place = {}) {
        platform::physics::LoadCurrentLayers(SKYHAND_SOURCE_DIR "/assets/layers.json");
        // The source hands out an empty list, so the fight runs without any settings objects.
        GameSettings::SetSource([] { return std::vector<std::shared_ptr<GameSettings>>{}; });
        RegisterUnitComponents(registry_);
        RegisterBehaviours(registry_);
        platform::RegisterNavigationComponents(registry_);
        platform::RegisterPhysicsComponents(registry_);
        platform::RegisterRenderComponents(registry_);
        platform::RegisterAnimationComponents(registry_);
        world_ = std::make_unique<platform::World>();
        world_->Service<platform::MaterialLibrary>().SetAssetsRoot(SKYHAND_SOURCE_DIR "/assets");
        loader_ = std::make_unique<platform::SceneLoader>(
            *world_, registry_,
            platform::AssetRoot(SKYHAND_SOURCE_DIR "/tests/fixtures/behaviours",
                                "tests/fixtures/behaviours"));
        loader_->LoadSingle(scenePath);
        world_->Step();
        if (place)
            place(*world_);
        // Built after the placer has run, so that whatever it adds is in the scene by then.
        for (auto* surface : world_->FindObjectsOfType<platform::NavigationSurface>())
            surface->BuildNavMesh();
        auto& roster = UnitRoster::Of(*world_).Characters;
        for (Character* unit : world_->FindObjectsOfType<Character>())
            roster.emplace_back(unit);
        // A loop of its own, because Init can pick a target at once. Waking units while the roster
        // is still being filled would hide the later ones from the earlier ones.
        for (Character* unit : Units())
            unit->Init();
    }
    ~FightScene() {
        // The loader refers to the world, so it goes first. Both are reset by hand so that the
        // world is gone before the settings source is cleared.
        loader_.reset();
        world_.reset();
        GameSettings::SetSource({});
    }
    FightScene(const FightScene&) = delete;
    FightScene& operator=(const FightScene&) = delete;

    platform::World& world() { return *world_; }

    // Returns a new list of pointers, so a caller can go through it even if the roster changes
    // meanwhile.
    std::vector<Character*> Units() const {
        std::vector<Character*> units;
        for (const auto& unit : UnitRoster::Of(*world_).InPlay())
            units.push_back(unit.Get());
        return units;
    }

    // A carried unit counts as not alive here, since IsAlive is false for it.
    int Alive(bool enemies) const {
        int alive = 0;
        for (Character* unit : Units())
            alive += unit->IsAlive() && unit->IsEnemy() == enemies ? 1 : 0;
        return alive;
    }

    // Steps fixed frames until one side has nobody alive, at most `maxFrames`.
    Outcome FightToTheEnd(int maxFrames) {
        Outcome outcome;
        // The frame counter is static and need not start at zero for this world, so the length of
        // the fight is taken as a difference.
        const std::uint64_t start = platform::Time::frameCount();
        for (int frame = 0; frame < maxFrames; ++frame) {
            // Checked before each step, so a fight that is already decided ends after 0 frames.
            if (Alive(false) == 0 || Alive(true) == 0) {
                outcome.ended = true;
                break;
            }
            world_->Step();
        }
        outcome.frames = platform::Time::frameCount() - start;
        outcome.heroesAlive = Alive(false);
        outcome.enemiesAlive = Alive(true);
        for (Character* unit : Units()) {
            if (auto* animator = unit->Animator.Get();
                animator != nullptr &&
                dynamic_cast<RangeAttackStateController*>(unit->attackState.Get()) != nullptr) {
                // Counted before the dead are skipped below, so shots by shooters who fell later
                // are included.
                outcome.shots += animator->TriggerCount("Attack");
            }
            if (!unit->IsAlive())
                continue;
            char line[128];
            // Four decimals give a fixed text for comparing results, and snprintf cuts a line that
            // would not fit the buffer.
            std::snprintf(line, sizeof line, "%s %.4f", unit->gameObject().name.c_str(),
                          static_cast<double>(unit->Health()));
            outcome.survivors.push_back(line);
        }
        // The effect of an explosion stays in the scene as a root object, so counting roots by
        // name after the fight finds the ones that went off.
        for (const auto& root : world_->ActiveScene()->roots()) {
            if (root->name == "Explosion")
                ++outcome.explosions;
        }
        return outcome;
    }

private:
    // Declared first and so destroyed last, because the loader is given a reference to it.
    platform::ComponentRegistry registry_;
    std::unique_ptr<platform::World> world_;
    std::unique_ptr<platform::SceneLoader> loader_;
};

}  // namespace behaviour_test
