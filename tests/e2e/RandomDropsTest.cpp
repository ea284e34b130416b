// A hand that lifts heroes and drops them at random places and times, over every shipped level,
// with the battlefield checked after every frame: nobody inside an obstacle, off the mesh or at
// a non-finite place, no two standing units on one point for more than a second, every health
// within its bounds. Seeded: a failure names its seed, and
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
#include "tests/e2e/E2eGame.h"
#include "tools/checks/BattlefieldChecks.h"
#include "units/GOD.h"

namespace e2e {
namespace {

using platform::Vector2;
using platform::Vector3;

constexpr int kLevels = 11;
constexpr int kSeedsPerLevel = 24;
// Game seconds an attempt is played at most; most levels end sooner.
constexpr double kSecondsPerAttempt = 40;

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
                if (now >= nextAt_ && Press(state))
                    phase_ = Phase::Carrying;
                break;
            case Phase::Carrying: {
                const float t = static_cast<float>(std::min(1.0, (now - pressedAt_) / carryTime_));
                if (const auto pixel = platform::Camera::MainWorldToScreen(from_ + (to_ - from_) * t))
                    state.position = *pixel;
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
        // Mostly anywhere on the field; now and then over its edge.
        to_ = Vector3(Uniform(-9.5f, 9.5f), 0, front - Uniform(0.5f, 19.5f));
        pressedAt_ = platform::Time::time();
        carryTime_ = Uniform(0.15f, 0.8f);
        state.held = true;
        state.pressed = true;
        state.released = false;
        state.position = *pixel;
        return true;
    }

    platform::World& world_;
    std::mt19937 random_;
    Phase phase_ = Phase::Waiting;
    double nextAt_ = 0.3;
    double pressedAt_ = 0;
    double carryTime_ = 0.3;
    Vector3 from_{0}, to_{0};
};

struct Attempt {
    // The problems found, each with the time it was found at (the first few).
    std::vector<std::string> problems;
    int drops = 0;  // heroes put down by the hand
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
    game.StepUntil(
        [&] {
            GameRoot* root = game.Root();
            if (root == nullptr)
                return true;
            if (hand != nullptr) {
                attempt.drops += carrying && !hand->target ? 1 : 0;
                carrying = static_cast<bool>(hand->target);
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
    int drops = 0;
    for (const unsigned seed : seeds) {
        const Attempt attempt = PlayAttempt(level, seed);
        drops += attempt.drops;
        for (const std::string& problem : attempt.problems)
            ADD_FAILURE() << "seed " << seed << " (level " << level << "), " << problem
                          << "\n  replay: SKYHAND_DROP_SEED=" << seed << " ctest -R RandomDrops";
    }
    // The hand did its work: on average more than one drop an attempt.
    EXPECT_GT(drops, static_cast<int>(seeds.size())) << "heroes dropped over " << seeds.size() << " attempts";
    std::printf("level %d: %zu attempts, %d drops\n", level, seeds.size(), drops);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RandomDrops, ::testing::Range(1, kLevels + 1), LevelCaseName());

}  // namespace
}  // namespace e2e
