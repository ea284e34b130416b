// A hand that lifts heroes and drops them at random places and times, over every shipped level,
// with the battlefield checked after every frame: nobody inside an obstacle, off the mesh or at
// a non-finite place, no two standing units on one point for more than a second, every health
// within its bounds. A third of the drops aim at the top of a rock, a plateau or a shelf, or just
// past its edge. Once the hand has stopped, the level must come to its end: neither a hero left
// on a top nor units that cannot see each other may leave the level without end. Seeded: a failure names its
// seed, and
//     SKYHAND_DROP_SEED=<seed> ctest -R RandomDrops
// plays that one attempt again.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/PointerProvider.h"
#include "platform/input/Screen.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/Collider.h"
#include "tests/e2e/E2eGame.h"
#include "tools/checks/BattlefieldChecks.h"
#include "units/GOD.h"

namespace e2e {
namespace {

using platform::Vector2;
using platform::Vector3;

constexpr int kLevels = 20;
constexpr int kSeedsPerLevel = 24;
// Game seconds the hand drops heroes for; most levels end sooner.
constexpr double kSecondsOfDrops = 40;
// Game seconds an attempt may take in all: after the drops, time enough to fight the rest of
// the steps out. A level still running then is a level without end.
constexpr double kSecondsPerAttempt = 400;

// Presses on a random hero, carries it for a moment to a random point of the step being fought
// (now and then onto a rock, a plateau or past the field's edge) and lets go; waits a random
// while and does it again.
class RandomHand final : public platform::IPointerProvider {
public:
    RandomHand(platform::World& world, unsigned seed) : world_(world), random_(seed) {}

    platform::PointerState ReadFrame(const platform::FrameClock& clock,
                                     const platform::PointerState& previous) override {
        const double now = clock.time;
        platform::PointerState state = previous.Steady();
        switch (phase_) {
            case Phase::Waiting:
                if (now < kSecondsOfDrops ? now >= nextAt_ && Press(state) : PutDownTheLastOne(state))
                    phase_ = Phase::Carrying;
                break;
            case Phase::Carrying: {
                const float t = static_cast<float>(std::min(1.0, (now - pressedAt_) / carryTime_));
                if (const auto pixel = platform::Camera::MainWorldToScreen(from_ + (to_ - from_) * t))
                    state.position = *pixel - Vector2(0, t * carryLift_);
                if (t >= 1) {
                    state.held = false;
                    state.released = true;
                    phase_ = Phase::Waiting;
                    nextAt_ = now + Uniform(0.3f, 3.0f);
                }
                break;
            }
        }
        (void)clock;
        return state;
    }

private:
    enum class Phase { Waiting, Carrying };

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

    bool Press(platform::PointerState& state) {
        std::vector<Character*> heroes;
        for (Character* unit : world_.FindObjectsOfType<Character>()) {
            if (!unit->IsEnemy() && unit->CurrentState() != UnitState::Death &&
                unit->CurrentState() != UnitState::Hostage)
                heroes.push_back(unit);
        }
        if (heroes.empty())
            return false;
        Character* hero = heroes[std::uniform_int_distribution<std::size_t>(0, heroes.size() - 1)(random_)];
        const auto pixel = platform::Camera::MainWorldToScreen(hero->Position() + Vector3(0, 1, 0));
        if (!pixel)
            return false;
        int step = 0;
        if (const GameRoot* root = world_.FindFirstObjectOfType<GameRoot>())
            step = root->CurrentStep();
        const float front = -20.0f * static_cast<float>(step);
        from_ = hero->Position();
        carryLift_ = 0;
        if (Uniform(0, 1) < 1.0f / 3 && AimAtATop(front)) {
            // The hand holds the unit above the finger: the finger goes that much lower.
            if (const GOD* hand = world_.FindFirstObjectOfType<GOD>())
                carryLift_ = hand->distanceFromPointerToTargetInPercent *
                             static_cast<float>(platform::Screen::height());
        } else {
            // Mostly anywhere on the field; now and then over its edge.
            to_ = Vector3(Uniform(-9.5f, 9.5f), 0, front - Uniform(0.5f, 19.5f));
        }
        pressedAt_ = platform::Time::time();
        carryTime_ = Uniform(0.15f, 0.8f);
        state.held = true;
        state.pressed = true;
        state.released = false;
        state.position = *pixel;
        return true;
    }

    // Once the drops are over, a unit still in the hand (its last release was over no ground) is
    // carried to the middle of the step and put down there.
    bool PutDownTheLastOne(platform::PointerState& state) {
        const GOD* hand = world_.FindFirstObjectOfType<GOD>();
        const GameRoot* root = world_.FindFirstObjectOfType<GameRoot>();
        if (hand == nullptr || !hand->target || root == nullptr)
            return false;
        from_ = hand->target->Position();
        // Somewhere in the middle of the field; where that is a rock, the next try goes elsewhere.
        to_ = Vector3(Uniform(-3, 3), 0, -20.0f * static_cast<float>(root->CurrentStep()) - Uniform(4, 16));
        carryLift_ =
            hand->distanceFromPointerToTargetInPercent * static_cast<float>(platform::Screen::height());
        const auto pixel = platform::Camera::MainWorldToScreen(from_);
        if (!pixel)
            return false;
        pressedAt_ = platform::Time::time();
        carryTime_ = 0.5f;
        state.held = true;
        state.pressed = true;
        state.released = false;
        state.position = *pixel - Vector2(0, carryLift_);
        return true;
    }

    // A point on the top of a solid box of the step, or up to 0.6 past one of its edges, as
    // `to_`; false when the step has none.
    bool AimAtATop(float front) {
        const int ground = platform::physics::LayerIndex("Ground");
        std::vector<Vector3> lows, highs;
        for (const platform::BoxCollider* box : world_.FindObjectsOfType<platform::BoxCollider>()) {
            const platform::Transform& t = box->transform();
            if (box->gameObject().layer != ground)
                continue;
            const Vector3 half = box->size * t.lossyScale() * 0.5f;
            const Vector3 center = t.position();
            const bool inStep = center.z <= front && center.z >= front - 20;
            // Solid scenery only: not the ground itself (its top is at 0).
            if (!inStep || center.y + half.y < 0.5f || half.x > 7)
                continue;
            lows.push_back(center - half);
            highs.push_back(center + half);
        }
        if (lows.empty())
            return false;
        const std::size_t i = std::uniform_int_distribution<std::size_t>(0, lows.size() - 1)(random_);
        to_ = Vector3(Uniform(lows[i].x - 0.6f, highs[i].x + 0.6f), highs[i].y,
                      Uniform(lows[i].z - 0.6f, highs[i].z + 0.6f));
        return true;
    }

    platform::World& world_;
    std::mt19937 random_;
    Phase phase_ = Phase::Waiting;
    double nextAt_ = 0.3;
    double pressedAt_ = 0;
    double carryTime_ = 0.3;
    Vector3 from_{0}, to_{0};
    float carryLift_ = 0;  // pixels the finger stays below the point aimed at
};

struct Attempt {
    // The problems found, each with the time it was found at (the first few).
    std::vector<std::string> problems;
    int drops = 0;   // heroes put down by the hand
    int onTops = 0;  // of them, put down on a top (higher than a climb)
    bool ended = false;
};

Attempt PlayAttempt(int level, unsigned seed) {
    E2eGame game(level);
    game.Start();
    platform::World& world = game.world();
    world.Service<platform::PointerInput>().SetProvider(std::make_unique<RandomHand>(world, seed));
    BattlefieldChecks checks(world);
    Attempt attempt;
    std::vector<std::string>& problems = attempt.problems;
    const GOD* hand = world.FindFirstObjectOfType<GOD>();
    bool carrying = false;
    platform::Ref<Character> lastCarried;
    attempt.ended = game.StepUntil(
        [&] {
            GameRoot* root = game.Root();
            if (root == nullptr)
                return true;
            if (hand != nullptr) {
                if (carrying && !hand->target) {
                    ++attempt.drops;
                    attempt.onTops += lastCarried && lastCarried->Position().y > 0.5f ? 1 : 0;
                }
                carrying = static_cast<bool>(hand->target);
                if (carrying)
                    lastCarried = hand->target;
            }
            for (const std::string& problem : checks.AfterFrame()) {
                std::ostringstream line;
                line << "t " << game.Now() << " s: " << problem;
                problems.push_back(line.str());
            }
            const GameStates state = root->stateMachine->currentState();
            return problems.size() >= 5 || state == GameStates::Win || state == GameStates::Lose;
        },
        kSecondsPerAttempt);
    // A level without end while both sides can fight: a unit up on a top it cannot leave, or two
    // that never find each other (an archer a rock hides from the last bomber, both waiting).
    if (!attempt.ended) {
        std::ostringstream line;
        line << "the level has not ended after " << kSecondsPerAttempt << " s";
        if (GameRoot* root = game.Root()) {
            line << " (game state " << static_cast<int>(root->stateMachine->currentState()) << ", step "
                 << root->CurrentStep() << ", hand "
                 << (hand != nullptr && hand->target ? "holding" : "empty");
            if (hand != nullptr && hand->target) {
                const Character& held = *hand->target;
                line << " " << held.gameObject().name << " " << ToString(held.CurrentState())
                     << (held.IsAlive() ? " alive" : " dead") << " at " << held.Position().x << ", "
                     << held.Position().y << ", " << held.Position().z;
            }
            line << "); living units:";
            for (Character* unit : world.FindObjectsOfType<Character>()) {
                if (unit->IsAlive())
                    line << "\n    " << unit->gameObject().name << " " << ToString(unit->CurrentState())
                         << " at " << unit->Position().x << ", " << unit->Position().y << ", "
                         << unit->Position().z;
            }
        }
        problems.push_back(line.str());
    }
    return attempt;
}

class RandomDrops : public ::testing::TestWithParam<int> {};

TEST_P(RandomDrops, KeepTheBattlefieldSound) {
    const int level = GetParam();
    std::vector<unsigned> seeds;
    if (const char* only = std::getenv("SKYHAND_DROP_SEED")) {
        const unsigned seed = static_cast<unsigned>(std::strtoul(only, nullptr, 10));
        if (static_cast<int>(seed % kLevels) + 1 != level)
            GTEST_SKIP() << "seed " << seed << " plays level " << seed % kLevels + 1;
        seeds.push_back(seed);
    } else {
        for (int i = 0; i < kSeedsPerLevel; ++i)
            seeds.push_back(static_cast<unsigned>(i * kLevels + level - 1));
    }
    int drops = 0, onTops = 0;
    for (const unsigned seed : seeds) {
        const Attempt attempt = PlayAttempt(level, seed);
        drops += attempt.drops;
        onTops += attempt.onTops;
        for (const std::string& problem : attempt.problems)
            ADD_FAILURE() << "seed " << seed << " (level " << level << "), " << problem
                          << "\n  replay: SKYHAND_DROP_SEED=" << seed << " ctest -R RandomDrops";
    }
    // The hand did its work: on average more than one drop an attempt.
    EXPECT_GT(drops, static_cast<int>(seeds.size())) << "heroes dropped over " << seeds.size() << " attempts";
    std::printf("level %d: %zu attempts, %d drops, %d on tops\n", level, seeds.size(), drops, onTops);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RandomDrops, ::testing::Range(1, kLevels + 1), LevelCaseName());

}  // namespace
}  // namespace e2e
