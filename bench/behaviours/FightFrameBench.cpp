// One frame of a fight between two armies of swordsmen, archers and bombers, at 10, 25, 50, 100
// and 200 units a side, with the frame's time split into the part spent inside the navigation and
// physics libraries (path queries, destinations, the crowd step, ray casts) and the rest: the
// behaviours, the units, their machines and routines, and the component host. Beside the times:
// the path queries of the target searches and the heap allocations made per frame (the program
// counts every operator new).
//
// Each army is laid out in rows of ten, the two fronts 10 apart on open ground. After 1.5 s the
// lines have met; the next 4 s of fighting are measured frame by frame, then the fight is set up
// again (untimed) and measured anew; so it is too as soon as one side has fallen, for as many frames as the
// benchmark asks.
//
// BM_FightBare fights the same battle on a bare DetourCrowd, the naive way (below);
// BM_FightVersusBare runs both in one run, taking turns, and gives the game's frame over the bare
// one.
//
// BM_FightSteady counts the allocations of a steady fight: one world, warmed up (untimed, not
// counted) until every unit has attacked once or fallen, then measured frame by frame with no new
// world inside the window until one side has fallen; then the next world is warmed up the same way.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"

#include "bench/behaviours/LibraryClock.h"
#include "bench/support/CountedAllocations.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavWorld.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "platform/navigation/components/NavigationSystem.h"
#include "tests/behaviours/FightScene.h"

namespace {

using behaviour_test::FightScene;

constexpr int kWarmupFrames = 90;
constexpr int kWindowFrames = 240;

platform::GameObject* FindPattern(platform::World& world, const std::string& name) {
    for (const auto& root : world.ActiveScene()->roots()) {
        if (root->name == name)
            return root.get();
    }
    return nullptr;
}

// Six swordsmen, three archers and a bomber in every row of ten.
FightScene::Placer Armies(int perSide) {
    return [perSide](platform::World& world) {
        platform::GameObject* sword = FindPattern(world, "Swordsman");
        platform::GameObject* archer = FindPattern(world, "Archer");
        platform::GameObject* bomber = FindPattern(world, "Bomber");
        for (const bool heroes : {true, false}) {
            for (int i = 0; i < perSide; ++i) {
                const int column = i % 10;
                const int row = i / 10;
                platform::GameObject* pattern = column < 6 ? sword : column < 9 ? archer : bomber;
                const platform::Vector3 at{
                    -7.2f + 1.6f * static_cast<float>(column), 0,
                    heroes ? 1.6f * static_cast<float>(row) : -10.0f - 1.6f * static_cast<float>(row)};
                platform::GameObject& unit =
                    world.Instantiate(*pattern, at, platform::math::Euler({0, heroes ? 0.0f : 180.0f, 0}));
                unit.name = (heroes ? "hero_" : "enemy_") + std::to_string(i);
                unit.GetComponent<Character>()->TEMP_ISENEMY = !heroes;
                unit.SetActive(true);
            }
        }
    };
}

// One measured frame, kept out of line so a profiler can collect the measured frames alone
// (valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] void MeasuredFrame(platform::World& world) {
    world.Step();
}

std::uint64_t Nanoseconds() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

void BM_FightFrame(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    const double overhead = library_clock::OverheadPerCall();
    std::unique_ptr<FightScene> fight;
    int frame = 0;
    const auto restart = [&] {
        fight.reset();
        fight = std::make_unique<FightScene>("Assets/Scenes/Arena.skene", Armies(perSide));
        fight->world().StepFrames(kWarmupFrames);
        frame = 0;
    };
    restart();

    double frameNs = 0;
    double libraryNs = 0;
    double crowdNs = 0;
    double libraryCalls = 0;
    double pathQueries = 0;
    double allocations = 0;
    double frames = 0;
    for (auto _ : state) {
        // A frame of a fight: once a side has fallen (small armies fall within the window), set
        // up again.
        if (frame == kWindowFrames || fight->Alive(false) == 0 || fight->Alive(true) == 0) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        const std::size_t allocationsBefore = bench_support::Allocations();
        const library_clock::Reading before = library_clock::Now();
        const std::uint64_t start = Nanoseconds();
        MeasuredFrame(fight->world());
        const std::uint64_t end = Nanoseconds();
        const library_clock::Reading after = library_clock::Now();
        allocations += static_cast<double>(bench_support::Allocations() - allocationsBefore);
        pathQueries += static_cast<double>(after.pathQueries - before.pathQueries);
        frameNs += static_cast<double>(end - start);
        libraryNs += static_cast<double>(after.nanoseconds - before.nanoseconds);
        crowdNs += static_cast<double>(after.crowdNanoseconds - before.crowdNanoseconds);
        libraryCalls += static_cast<double>(after.calls - before.calls);
        ++frames;
        ++frame;
    }
    // Each timed call costs the measurement two counter reads, about half of it inside the timed
    // span and half outside; both halves are taken off, so the split favours neither side and the
    // frame reads as it would untimed.
    const double timerUs = libraryCalls / frames * overhead / 1000;
    const double perFrameUs = frameNs / frames / 1000 - timerUs;
    const double libraryUs = libraryNs / frames / 1000 - timerUs / 2;
    const double outsideUs = perFrameUs - libraryUs;
    state.counters["frame_us"] = perFrameUs;
    state.counters["library_us"] = libraryUs;
    state.counters["outside_us"] = outsideUs;
    state.counters["outside_pct"] = 100 * outsideUs / perFrameUs;
    // Everything but DetourCrowd's own step: our navigation and physics calls included.
    const double crowdUs = crowdNs / frames / 1000;
    state.counters["crowd_us"] = crowdUs;
    state.counters["outside_crowd_pct"] = 100 * (perFrameUs - crowdUs) / perFrameUs;
    state.counters["lib_calls"] = libraryCalls / frames;
    state.counters["timer_us"] = timerUs;
    state.counters["path_queries"] = pathQueries / frames;
    state.counters["allocs"] = allocations / frames;
    state.SetLabel(std::to_string(perSide) + " a side");
}

// Whether every unit has attacked once (a shot, a blow, a bomber's run) or fallen.
bool EveryUnitHasAttacked(const FightScene& fight) {
    for (Character* unit : fight.Units()) {
        if (!unit->IsAlive())
            continue;
        const platform::Animator* animator = unit->Animator.Get();
        if (animator == nullptr || animator->TriggerCount("Attack") == 0)
            return false;
    }
    return true;
}

constexpr int kSteadyWarmupLimit = 60 * 60;

void BM_FightSteady(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    std::unique_ptr<FightScene> fight;
    double warmupFrames = 0;
    double worlds = 0;
    const auto restart = [&] {
        fight.reset();
        fight = std::make_unique<FightScene>("Assets/Scenes/Arena.skene", Armies(perSide));
        int frames = 0;
        while (frames < kSteadyWarmupLimit && !EveryUnitHasAttacked(*fight)) {
            fight->world().Step();
            ++frames;
        }
        warmupFrames += frames;
        ++worlds;
    };
    restart();

    double allocations = 0;
    double frames = 0;
    for (auto _ : state) {
        if (fight->Alive(false) == 0 || fight->Alive(true) == 0) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        const std::size_t allocationsBefore = bench_support::Allocations();
        fight->world().Step();
        allocations += static_cast<double>(bench_support::Allocations() - allocationsBefore);
        ++frames;
    }
    state.counters["steady_allocs"] = allocations / frames;
    state.counters["steady_frames"] = frames / worlds;
    state.counters["warmup_s"] = warmupFrames / worlds / 60;
    state.SetLabel(std::to_string(perSide) + " a side");
}

// --- the same battle on a bare DetourCrowd -------------------------------------------------------
// The yardstick for the fight frame: the same armies on the same arena mesh, moved by a bare
// dtCrowd with the settings NavWorld gives its crowd and its agents, fought the naive way. Every
// frame each living unit looks at every foe for the nearest, walks at it (planned at once into
// its corridor, as NavWorld plans a destination) until it is within its attack range, then stands
// and strikes once per cooldown; a unit whose health runs out leaves the crowd. No searches by
// path, no approach points, no behaviour machines, no component host: what a fight costs with
// nothing but the crowd and a brute-force search.

struct BareUnit {
    int agent = -1;
    bool enemy = false;
    bool alive = true;
    float health = 0;
    float damage = 0;
    float range = 0;
    float cooldown = 0;
    float lastStrike = 0;
};

class BareFight {
public:
    explicit BareFight(int perSide) : scene_("Assets/Scenes/Arena.skene", Armies(perSide)) {
        const platform::NavMesh& navMesh = *platform::NavigationSystem::Of(scene_.world()).navWorld().Mesh();
        dtNavMesh* mesh = navMesh.Detour();
        const std::vector<Character*> units = scene_.Units();
        // The crowd NavWorld makes: as many places as it has once grown to hold every unit (its
        // first 64, doubled when full), and the widest of the mesh's and the agents' radii.
        int capacity = platform::NavWorldConfig{}.initialAgentCapacity;
        while (capacity < static_cast<int>(units.size()))
            capacity *= 2;
        float radius = navMesh.Config().agentRadius;
        for (Character* unit : units)
            radius = std::max(radius, unit->Agent->radius);
        crowd_ = dtAllocCrowd();
        crowd_->init(capacity, std::max(radius, 0.01f), mesh);
        dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
        avoidance.velBias = 0.5f;
        avoidance.adaptiveDivs = 7;
        avoidance.adaptiveRings = 2;
        avoidance.adaptiveDepth = 3;
        crowd_->setObstacleAvoidanceParams(0, &avoidance);
        query_ = dtAllocNavMeshQuery();
        query_->init(mesh, 2048);
        for (Character* unit : units) {
            const platform::NavigationAgent& a = *unit->Agent;
            dtCrowdAgentParams params{};
            params.radius = std::max(a.radius, 0.01f);
            params.height = std::max(a.height, 0.01f);
            params.maxAcceleration = a.acceleration;
            params.maxSpeed = unit->moveSpeed;
            params.collisionQueryRange = params.radius * 12.0f;
            params.pathOptimizationRange = params.radius * 30.0f;
            params.separationWeight = 2.0f;
            params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                 DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
            BareUnit bare;
            const platform::Vector3 at = unit->Position();
            bare.agent = crowd_->addAgent(&at.x, &params);
            bare.enemy = unit->IsEnemy();
            bare.health = unit->maxHealth;
            bare.damage = unit->damage;
            bare.range = unit->attackRange;
            bare.cooldown = unit->attackCountdown;
            units_.push_back(bare);
        }
        polys_.resize(255);
    }
    ~BareFight() {
        dtFreeNavMeshQuery(query_);
        dtFreeCrowd(crowd_);
    }
    BareFight(const BareFight&) = delete;
    BareFight& operator=(const BareFight&) = delete;

    int Alive(bool enemies) const {
        int alive = 0;
        for (const BareUnit& u : units_)
            alive += u.alive && u.enemy == enemies ? 1 : 0;
        return alive;
    }

    void Step() {
        constexpr float kFrame = 1.0f / 60.0f;
        now_ += kFrame;
        for (BareUnit& u : units_) {
            if (!u.alive)
                continue;
            const float* from = crowd_->getAgent(u.agent)->npos;
            BareUnit* nearest = nullptr;
            float best = 0;
            for (BareUnit& foe : units_) {
                if (!foe.alive || foe.enemy == u.enemy)
                    continue;
                const float d = dtVdist(from, crowd_->getAgent(foe.agent)->npos);
                if (nearest == nullptr || d < best) {
                    nearest = &foe;
                    best = d;
                }
            }
            if (nearest == nullptr)
                continue;
            if (best <= u.range) {
                const float zero[3] = {0, 0, 0};
                crowd_->requestMoveVelocity(u.agent, zero);
                if (now_ - u.lastStrike > u.cooldown) {
                    u.lastStrike = now_;
                    nearest->health -= u.damage;
                    if (nearest->health <= 0) {
                        nearest->alive = false;
                        crowd_->removeAgent(nearest->agent);
                    }
                }
            } else {
                PlanAtOnce(u, crowd_->getAgent(nearest->agent)->npos);
            }
        }
        crowd_->update(kFrame, nullptr);
    }

private:
    void PlanAtOnce(const BareUnit& u, const float* to) {
        dtCrowdAgent* agent = crowd_->getEditableAgent(u.agent);
        const float extents[3] = {2, 4, 2};
        dtPolyRef endRef = 0;
        float end[3];
        if (dtStatusFailed(query_->findNearestPoly(to, extents, &filter_, &endRef, end)) || endRef == 0)
            return;
        int count = 0;
        query_->findPath(agent->corridor.getFirstPoly(), endRef, agent->npos, end, &filter_, polys_.data(),
                         &count, static_cast<int>(polys_.size()));
        if (count == 0)
            return;
        agent->corridor.setCorridor(end, polys_.data(), count);
        agent->targetState = DT_CROWDAGENT_TARGET_VALID;
        agent->targetRef = polys_[count - 1];
        dtVcopy(agent->targetPos, end);
        agent->targetPathqRef = DT_PATHQ_INVALID;
        agent->targetReplan = false;
        agent->targetReplanTime = 0;
    }

    FightScene scene_;  // the arena, its mesh and the units' stats and places; never stepped
    dtCrowd* crowd_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    std::vector<BareUnit> units_;
    std::vector<dtPolyRef> polys_;
    float now_ = 0;
};

void BM_FightBare(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    std::unique_ptr<BareFight> fight;
    int frame = 0;
    const auto restart = [&] {
        fight.reset();
        fight = std::make_unique<BareFight>(perSide);
        for (int i = 0; i < kWarmupFrames; ++i)
            fight->Step();
        frame = 0;
    };
    restart();
    double frameNs = 0;
    double frames = 0;
    for (auto _ : state) {
        if (frame == kWindowFrames || fight->Alive(false) == 0 || fight->Alive(true) == 0) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        const std::uint64_t start = Nanoseconds();
        fight->Step();
        frameNs += static_cast<double>(Nanoseconds() - start);
        ++frames;
        ++frame;
    }
    state.counters["frame_us"] = frameNs / frames / 1000;
    state.SetLabel(std::to_string(perSide) + " a side, bare DetourCrowd");
}

// The game's fight against the bare one in one run, taking turns in blocks of frames (long
// enough for each to have its own data in the caches again, short enough that a change in the
// machine's load falls on both alike). `game_us` is the game's frame without what the library
// wrappers' own clock reads cost, as in BM_FightFrame; `vs_bare` the game's frame over the bare
// one.
constexpr int kTurnFrames = 30;

void BM_FightVersusBare(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    const double overhead = library_clock::OverheadPerCall();
    std::unique_ptr<FightScene> game;
    std::unique_ptr<BareFight> bare;
    int gameFrame = 0;
    int bareFrame = 0;
    const auto restartGame = [&] {
        game.reset();
        game = std::make_unique<FightScene>("Assets/Scenes/Arena.skene", Armies(perSide));
        game->world().StepFrames(kWarmupFrames);
        gameFrame = 0;
    };
    const auto restartBare = [&] {
        bare.reset();
        bare = std::make_unique<BareFight>(perSide);
        for (int i = 0; i < kWarmupFrames; ++i)
            bare->Step();
        bareFrame = 0;
    };
    restartGame();
    restartBare();

    double gameNs = 0;
    double gameCalls = 0;
    double gameFrames = 0;
    double bareNs = 0;
    double bareFrames = 0;
    std::int64_t turn = 0;
    for (auto _ : state) {
        const bool gameTurn = (turn++ / kTurnFrames) % 2 == 0;
        if (gameTurn) {
            if (gameFrame == kWindowFrames || game->Alive(false) == 0 || game->Alive(true) == 0) {
                state.PauseTiming();
                restartGame();
                state.ResumeTiming();
            }
            const library_clock::Reading before = library_clock::Now();
            const std::uint64_t start = Nanoseconds();
            game->world().Step();
            gameNs += static_cast<double>(Nanoseconds() - start);
            gameCalls += static_cast<double>(library_clock::Now().calls - before.calls);
            ++gameFrames;
            ++gameFrame;
        } else {
            if (bareFrame == kWindowFrames || bare->Alive(false) == 0 || bare->Alive(true) == 0) {
                state.PauseTiming();
                restartBare();
                state.ResumeTiming();
            }
            const std::uint64_t start = Nanoseconds();
            bare->Step();
            bareNs += static_cast<double>(Nanoseconds() - start);
            ++bareFrames;
            ++bareFrame;
        }
    }
    const double gameUs = (gameNs - gameCalls * overhead) / std::max(gameFrames, 1.0) / 1000;
    const double bareUs = bareNs / std::max(bareFrames, 1.0) / 1000;
    state.counters["game_us"] = gameUs;
    state.counters["bare_us"] = bareUs;
    state.counters["vs_bare"] = gameUs / bareUs;
    state.SetLabel(std::to_string(perSide) + " a side, game against bare DetourCrowd");
}

BENCHMARK(BM_FightFrame)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FightBare)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FightVersusBare)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FightSteady)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
