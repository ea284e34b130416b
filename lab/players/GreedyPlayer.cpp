#include "lab/players/GreedyPlayer.h"

#include <cmath>
#include <limits>
#include <vector>

#include "game/GameRoot.h"
#include "lab/Battlefield.h"
#include "units/Character.h"

namespace lab {
namespace {

constexpr double kRestSeconds = 4.0;    // a unit moved fights this long before it is moved again
constexpr float kHostageReach = 2.5f;   // a hero this close frees the hostage by itself
constexpr float kMeleeThreat = 2.5f;    // an enemy swordsman this close to an archer is a threat
constexpr float kArcherRetreat = 6.0f;  // how far an archer is carried back
constexpr float kBomberThreat = 4.5f;   // a bomber this close is about to blow up
constexpr float kBomberRetreat = 8.0f;  // how far from it a hero is carried

float Flat(const platform::Vector3& a, const platform::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float HealthShare(const Character& unit) {
    return unit.MaxHealth() > 0 ? unit.Health() / unit.MaxHealth() : 0.0f;
}

}  // namespace

bool GreedyPlayer::Rested(const Character* unit, double now) const {
    const auto it = movedAt_.find(unit);
    return it == movedAt_.end() || now - it->second >= kRestSeconds;
}

std::optional<platform::Vector3> GreedyPlayer::SpotBeside(const Battlefield& field,
                                                          const platform::Vector3& target,
                                                          const platform::Vector3& from, float distance) {
    platform::Vector3 towards = from - target;
    towards.y = 0;
    const float length = std::hypot(towards.x, towards.z);
    const float base = length > 0.01f ? std::atan2(towards.z, towards.x) : 0.0f;
    // The side towards the hero first, then wider turns either way; the seed picks which way first.
    const float sign = random_.Unit() < 0.5 ? 1.0f : -1.0f;
    for (float turn : {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.6f, -1.6f, 2.4f, -2.4f, 3.14159f}) {
        const float a = base + sign * turn;
        const platform::Vector3 spot = target + platform::Vector3(std::cos(a), 0, std::sin(a)) * distance;
        if (const std::optional<platform::Vector3> ground = field.MeshPointNear(spot, 0.3f);
            ground && field.CanLand(*ground))
            return ground;
    }
    return std::nullopt;
}

std::optional<HandMove> GreedyPlayer::Decide(platform::World& world, GameRoot& root, double now) {
    if (now < nextLookAt_)
        return std::nullopt;
    nextLookAt_ = now + random_.Between(0.3, 0.9);  // how quickly this player reacts

    std::vector<Character*> heroes, enemies, hostages;
    for (const auto& ref : root.Characters()) {
        Character* unit = ref.Get();
        if (unit == nullptr)
            continue;
        if (IsLivingEnemy(*unit))
            enemies.push_back(unit);
        else if (!unit->IsEnemy() && unit->IsAlive() && unit->CurrentState() == UnitState::Hostage)
            hostages.push_back(unit);
        else if (IsLivingHero(*unit) && unit->CurrentState() != UnitState::Flying)
            heroes.push_back(unit);
    }
    if (heroes.empty())
        return std::nullopt;
    const Battlefield field(world);
    auto move = [&](Character* hero, const platform::Vector3& landing) {
        movedAt_[hero] = now;
        return HandMove{hero, landing, random_.Between(0.3, 0.6)};
    };

    // 1. Hostages first: a freed hostage fights on our side.
    for (Character* hostage : hostages) {
        Character* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        bool attended = false;
        for (Character* hero : heroes) {
            const float d = Flat(hero->Position(), hostage->Position());
            attended = attended || d < kHostageReach;
            if (!IsArcher(*hero) && Rested(hero, now) && d < best) {
                best = d;
                nearest = hero;
            }
        }
        if (attended || nearest == nullptr)
            continue;
        if (auto spot = SpotBeside(field, hostage->Position(), nearest->Position(), 1.2f))
            return move(nearest, *spot);
    }

    // 2. Anyone out of a bomber's way: it blows up whoever stands next to it. Checked without
    // the rest: a bomber keeps coming.
    for (Character* hero : heroes) {
        for (Character* enemy : enemies) {
            if (!IsBomber(*enemy) || Flat(enemy->Position(), hero->Position()) > kBomberThreat)
                continue;
            if (auto spot = SpotBeside(field, enemy->Position(), hero->Position(), kBomberRetreat))
                return move(hero, *spot);
        }
    }

    // 3. Archers out of the melee.
    for (Character* archer : heroes) {
        if (!IsArcher(*archer) || !Rested(archer, now))
            continue;
        for (Character* enemy : enemies) {
            if (IsArcher(*enemy) || Flat(enemy->Position(), archer->Position()) > kMeleeThreat)
                continue;
            if (auto spot = SpotBeside(field, enemy->Position(), archer->Position(), kArcherRetreat))
                return move(archer, *spot);
        }
    }

    // 4. Idle or losing swordsmen next to the weakest enemy; a bomber only when nothing else is
    // left, since it blows up whoever stands next to it.
    Character* weakest = nullptr;
    for (Character* enemy : enemies) {
        if (weakest == nullptr || IsBomber(*weakest) > IsBomber(*enemy) ||
            (IsBomber(*weakest) == IsBomber(*enemy) && enemy->Health() < weakest->Health()))
            weakest = enemy;
    }
    if (weakest == nullptr)
        return std::nullopt;
    for (Character* hero : heroes) {
        if (IsArcher(*hero) || !Rested(hero, now))
            continue;
        const auto* foe = dynamic_cast<const Character*>(hero->CurrentTarget.Get());
        const bool idle = hero->CurrentState() == UnitState::Idle;
        const bool losing = hero->CurrentState() == UnitState::Attack && foe != nullptr && foe != weakest &&
                            HealthShare(*hero) < HealthShare(*foe);
        if (!idle && !losing)
            continue;
        if (Flat(hero->Position(), weakest->Position()) < 2.0f)
            continue;  // already there
        if (auto spot = SpotBeside(field, weakest->Position(), hero->Position(), 1.2f))
            return move(hero, *spot);
    }
    return std::nullopt;
}

}  // namespace lab
