/*
 * Collects a snapshot of the running game into one JSON object and returns it as text. Probe reads
 * the world for the level root, the hand and the units, and the runner for what is on the page,
 * while its caller supplies the timings. Most things that may be absent are written as null, so
 * their keys stay in the output.
 */
#include "app/web/WebProbe.h"

#include <nlohmann/json.hpp>

#include "game/GameRoot.h"
#include "levels/PlayerData.h"
#include "platform/backends/web/WebRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "units/Character.h"
#include "units/GOD.h"

namespace app::web {
namespace {

// Three bare numbers in braces become a JSON array, [x, y, z].
nlohmann::json Point(const platform::Vector3& p) {
    return {p.x, p.y, p.z};
}

}  // namespace

// A root whose state machine is not set yet does not count as running.
bool LevelRunning(platform::World& world) {
    const GameRoot* root = world.FindFirstObjectOfType<GameRoot>();
    return root != nullptr && root->stateMachine != nullptr;
}

std::string Probe(platform::World& world, platform::web::WebRunner& runner, double stepMilliseconds,
                  double drawMilliseconds, const WorkTotals& work) {
    nlohmann::json out;
    out["frame"] = world.clock().frameCount;
    out["framesDrawn"] = runner.FramesDrawn();
    out["storedLevel"] = PlayerData::Instance().CurrentLevel();
    out["screen"] = {platform::Screen::width(), platform::Screen::height()};
    out["stepMs"] = stepMilliseconds;
    out["drawMs"] = drawMilliseconds;
    out["workMsTotal"] = work.milliseconds;
    out["paused"] = runner.pauseMenu().IsOpen();
    // Both branches are wrapped as json to share one type; a default-built json is null.
    out["errorPanel"] =
        runner.errorPanel().IsOpen() ? nlohmann::json(runner.errorPanel().message()) : nlohmann::json();
    const GameRoot* root = world.FindFirstObjectOfType<GameRoot>();
    // Reads 0 when there is no root or it has no state machine.
    out["state"] =
        root != nullptr && root->stateMachine ? static_cast<int>(root->stateMachine->currentState()) : 0;
    const GOD* hand = world.FindFirstObjectOfType<GOD>();
    const Character* carried = hand != nullptr ? hand->target.Get() : nullptr;
    out["carried"] = carried != nullptr ? nlohmann::json(carried->gameObject().name) : nlohmann::json();
    const auto drop = hand != nullptr ? hand->DropPoint() : std::nullopt;
    out["dropPoint"] = drop ? Point(*drop) : nlohmann::json();
    // Made an array up front, so a world without units gives [] and not null.
    nlohmann::json units = nlohmann::json::array();
    for (Character* unit : world.FindObjectsOfType<Character>()) {
        nlohmann::json u;
        u["name"] = unit->gameObject().name;
        u["enemy"] = unit->IsEnemy();
        u["state"] = static_cast<int>(unit->CurrentState());
        u["position"] = Point(unit->Position());
        const auto onCanvas = runner.CanvasPoint(world, unit->Position());
        // Null when the runner has no canvas point for the unit's position.
        u["canvas"] = onCanvas ? nlohmann::json{onCanvas->x, onCanvas->y} : nlohmann::json();
        units.push_back(std::move(u));
    }
    out["units"] = std::move(units);
    return out.dump();
}

}  // namespace app::web
