#include "lab/players/HumanPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/GameRoot.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelsSettings.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "ui/ScreenView.h"
#include "units/GOD.h"

namespace lab {
namespace {

using screen_view::Kind;
using screen_view::ShownUnit;
using screen_view::Side;
using screen_view::View;

constexpr double kRestSeconds = 4.0;     // a unit the player moved is left to fight this long
constexpr float kHostageReach = 2.5f;    // a hero this near a hostage frees it by itself
constexpr float kBomberThreat = 4.5f;    // a coming bomber this near a hero is about to blow up
constexpr float kBomberRetreat = 8.0f;   // how far from it the hero is carried
constexpr float kMeleeThreat = 2.5f;     // an enemy swordsman this near an archer is on it
constexpr float kArcherRetreat = 6.0f;   // how far back the archer is carried
constexpr float kLosingBar = 0.35f;      // a swordsman's bar this short in a fight is losing
constexpr float kIdleReach = 3.5f;       // a swordsman with no enemy this near is idle
constexpr float kStill = 0.2f;           // moved less than this between two looks: standing still
constexpr float kFieldHalfWidth = 6.0f;  // the drops a person aims at stay this far from the middle
constexpr float kBlockClearance = 0.8f;  // and this far off the drawn rocks

float Flat(const platform::Vector3& a, const platform::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A point `distance` from `from`, away from `away` (straight back when the two coincide).
platform::Vector3 AwayFrom(const platform::Vector3& from, const platform::Vector3& away, float distance) {
    platform::Vector3 d = from - away;
    d.y = 0;
    const float length = std::hypot(d.x, d.z);
    if (length < 0.01f)
        d = {0, 0, 1};
    else
        d /= length;
    platform::Vector3 spot = from + d * distance;
    spot.y = 0;
    return spot;
}

// A point `distance` back out of a fight with `enemy`: away from it and towards the player's
// side of the field (+z), where a person puts a unit to take it out of the melee.
platform::Vector3 BackFrom(const platform::Vector3& from, const platform::Vector3& enemy, float distance) {
    platform::Vector3 away = AwayFrom(from, enemy, 1.0f) - from;
    platform::Vector3 d = away + platform::Vector3(0, 0, 1);
    const float length = std::hypot(d.x, d.z);
    d = length < 0.01f ? platform::Vector3(0, 0, 1) : d / length;
    platform::Vector3 spot = from + d * distance;
    spot.y = 0;
    return spot;
}

double Eased(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

platform::PointerState Pointer(const platform::PointerState& previous, platform::Vector2 at, bool down) {
    platform::PointerState state;
    state.position = at;
    state.held = down;
    state.pressed = down && !previous.held;
    state.released = !down && previous.held;
    return state;
}

const std::vector<HumanSkill>& Skills() {
    static const std::vector<HumanSkill> skills = [] {
        HumanSkill novice;
        novice.name = "human-novice";
        novice.reactionLow = 0.38, novice.reactionHigh = 0.5;
        novice.thinkLow = 2.0, novice.thinkHigh = 4.5;
        novice.speed = 1500;
        novice.aimError = 0.04;
        HumanSkill casual;
        casual.name = "human-casual";
        casual.reactionLow = 0.3, casual.reactionHigh = 0.45;
        casual.thinkLow = 1.2, casual.thinkHigh = 3.0;
        casual.speed = 2000;
        casual.aimError = 0.03;
        casual.helpsLosers = casual.picksWeakest = true;
        HumanSkill skilled = casual;
        skilled.name = "human-skilled";
        skilled.reactionLow = 0.25, skilled.reactionHigh = 0.35;
        skilled.thinkLow = 0.6, skilled.thinkHigh = 1.6;
        skilled.speed = 2500;
        skilled.aimError = 0.02;
        skilled.usesTops = skilled.coversArchers = skilled.baitsBombers = true;
        return std::vector<HumanSkill>{novice, casual, skilled};
    }();
    return skills;
}

}  // namespace

std::optional<HumanSkill> HumanSkillNamed(const std::string& name) {
    for (const HumanSkill& skill : Skills()) {
        if (skill.name == name)
            return skill;
    }
    return std::nullopt;
}

const std::vector<std::string>& HumanModelNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const HumanSkill& skill : Skills())
            all.push_back(skill.name);
        return all;
    }();
    return names;
}

std::set<std::string> IdeasTaughtBefore(int level) {
    std::set<std::string> ideas{"hand"};
    const LevelsSettings& catalogue = LevelBuilder::Catalogue();
    for (int earlier = 1; earlier < level && earlier <= catalogue.Count(); ++earlier) {
        for (const LevelHint& hint : catalogue[earlier].hints)
            ideas.insert(hint.idea);
    }
    return ideas;
}

HumanPlayer::HumanPlayer(HumanSkill skill, int level, std::uint64_t seed)
    : skill_(std::move(skill)), random_(seed), ideas_(IdeasTaughtBefore(level)) {
    const LevelsSettings& catalogue = LevelBuilder::Catalogue();
    if (level >= 1 && level <= catalogue.Count()) {
        for (const LevelHint& hint : catalogue[level].hints)
            hintTexts_.emplace_back(hint.idea, hint.text);
    }
}

platform::Vector2 HumanPlayer::Miss(platform::Vector2 at) {
    const double radius = skill_.aimError * platform::Screen::width() * std::sqrt(random_.Unit());
    const double angle = random_.Between(0, 6.283185307179586);
    return at + platform::Vector2(static_cast<float>(radius * std::cos(angle)),
                                  static_cast<float>(radius * std::sin(angle)));
}

double HumanPlayer::DragSeconds(platform::Vector2 from, platform::Vector2 to) {
    const double fastest = skill_.speed * platform::Screen::width() / 1080.0;
    const double distance = glm::length(to - from);
    return 0.15 + distance / (fastest * random_.Between(0.7, 1.0));
}

platform::Vector3 HumanPlayer::Clear(const View& view, platform::Vector3 spot) const {
    spot.x = std::clamp(spot.x, -kFieldHalfWidth, kFieldHalfWidth);
    const platform::Vector2 size = view.screen;
    auto clear = [&](const platform::Vector3& p) {
        if (std::abs(p.x) > kFieldHalfWidth)
            return false;
        // Where the player can see to drop it: not under the screen's edges.
        const std::optional<platform::Vector2> pixel = screen_view::PixelOf(p);
        if (!pixel || pixel->x < 0.05f * size.x || pixel->x > 0.95f * size.x || pixel->y < 0.05f * size.y ||
            pixel->y > 0.95f * size.y)
            return false;
        for (const screen_view::ShownBlock& block : view.blocks) {
            if (block.Covers(p, kBlockClearance))
                return false;
        }
        return true;
    };
    if (clear(spot))
        return spot;
    // A person aims just beside the rock, as near as it goes to where they meant.
    for (float radius = 0.25f; radius <= 6.0f; radius += 0.25f) {
        for (int i = 0; i < 16; ++i) {
            const float angle = static_cast<float>(i) * 0.39269908f;
            const platform::Vector3 p =
                spot + platform::Vector3(radius * std::cos(angle), 0, radius * std::sin(angle));
            if (clear(p))
                return p;
        }
    }
    return spot;
}

void HumanPlayer::Learn(const View& view) {
    for (const auto& [idea, text] : hintTexts_) {
        if (!text.empty() && view.Says(text))
            ideas_.insert(idea);
    }
}

std::optional<HumanPlayer::Plan> HumanPlayer::Decide(const View& view) {
    std::vector<const ShownUnit*> heroes, enemies, hostages;
    const ShownUnit* carried = nullptr;
    for (const ShownUnit& unit : view.units) {
        if (unit.carried) {
            carried = &unit;
            continue;
        }
        if (!unit.onScreen)
            continue;
        if (unit.side == Side::Hostage)
            hostages.push_back(&unit);
        else if (unit.Standing())
            (unit.side == Side::Hero ? heroes : enemies).push_back(&unit);
    }
    std::map<const Character*, platform::Vector3> last;
    last.swap(seenAt_);
    for (const ShownUnit& unit : view.units)
        seenAt_[unit.unit] = unit.feet;
    auto still = [&](const ShownUnit& unit) {
        const auto it = last.find(unit.unit);
        return it != last.end() && Flat(it->second, unit.feet) < kStill;
    };
    const double now = lookedAt_;
    auto rested = [&](const ShownUnit& unit) {
        const auto it = movedAt_.find(unit.unit);
        return it == movedAt_.end() || now - it->second >= kRestSeconds;
    };
    auto lift = [&](const ShownUnit& unit, platform::Vector3 landing) {
        movedAt_[unit.unit] = now;
        return Plan{unit.unit, Clear(view, landing)};
    };

    if (carried != nullptr) {
        // Let go over no ground: the unit still hangs in the hand; put it down nearer the middle.
        platform::Vector3 spot = carried->feet;
        spot.y = 0;
        spot.x *= 0.6f;
        return Plan{nullptr, Clear(view, spot)};
    }
    if (heroes.empty())
        return std::nullopt;

    // A waiting hostage with no hero beside it: carry the nearest swordsman to it.
    if (Knows("hostage")) {
        for (const ShownUnit* hostage : hostages) {
            const ShownUnit* nearest = nullptr;
            bool attended = false;
            for (const ShownUnit* hero : heroes) {
                const float d = Flat(hero->feet, hostage->feet);
                attended = attended || d < kHostageReach;
                if (hero->kind == Kind::Swordsman && rested(*hero) &&
                    (nearest == nullptr || d < Flat(nearest->feet, hostage->feet)))
                    nearest = hero;
            }
            if (!attended && nearest != nullptr)
                return lift(*nearest, AwayFrom(hostage->feet, nearest->feet, -1.2f));
        }
    }

    // A bomber on the move close to a hero: carry the hero away from it.
    if (Knows("bomber")) {
        for (const ShownUnit* enemy : enemies) {
            if (enemy->kind != Kind::Bomber || still(*enemy))
                continue;
            for (const ShownUnit* hero : heroes) {
                if (Flat(hero->feet, enemy->feet) < kBomberThreat)
                    return lift(*hero, AwayFrom(hero->feet, enemy->feet, kBomberRetreat));
            }
        }
    }

    // A bomber standing among its swordsmen: one hero dropped beside it takes them all with it.
    if ((skill_.baitsBombers || Knows("bait")) && heroes.size() >= 2) {
        for (const ShownUnit* bomber : enemies) {
            if (bomber->kind != Kind::Bomber || !still(*bomber))
                continue;
            int guards = 0;
            bool heroNear = false;
            for (const ShownUnit* enemy : enemies)
                guards += enemy != bomber && Flat(enemy->feet, bomber->feet) < 3.5f;
            for (const ShownUnit* hero : heroes)
                heroNear = heroNear || Flat(hero->feet, bomber->feet) < 5.0f;
            if (guards < 2 || heroNear)
                continue;
            const ShownUnit* bait = nullptr;
            for (const ShownUnit* hero : heroes) {
                if (hero->kind == Kind::Swordsman && rested(*hero) &&
                    (bait == nullptr || *hero->bar < *bait->bar))
                    bait = hero;
            }
            if (bait != nullptr)
                return lift(*bait, AwayFrom(bomber->feet, bait->feet, -1.0f));
        }
    }

    // An enemy on a plateau or a shelf: lift an archer onto it.
    if (skill_.usesTops || Knows("plateau") || Knows("frost")) {
        for (const ShownUnit* enemy : enemies) {
            if (enemy->feet.y < 1.0f)
                continue;
            for (const ShownUnit* archer : heroes) {
                if (archer->kind != Kind::Archer || archer->feet.y > 1.0f || !rested(*archer))
                    continue;
                for (const screen_view::ShownBlock& block : view.blocks) {
                    if (!block.Covers(enemy->feet, 0) || block.halfSize.x < 1.0f || block.halfSize.z < 1.0f)
                        continue;
                    // Onto the top, a step from the enemy towards the middle of the block.
                    platform::Vector3 spot = enemy->feet + (block.center - enemy->feet) * 0.5f;
                    spot.y = block.Top();
                    movedAt_[archer->unit] = now;
                    return Plan{archer->unit, spot};
                }
            }
        }
    }

    // An enemy swordsman on an archer: carry the archer back.
    if (skill_.coversArchers || Knows("archer")) {
        for (const ShownUnit* archer : heroes) {
            if (archer->kind != Kind::Archer || archer->feet.y > 1.0f || !rested(*archer))
                continue;
            for (const ShownUnit* enemy : enemies) {
                if (enemy->kind == Kind::Swordsman && Flat(enemy->feet, archer->feet) < kMeleeThreat)
                    return lift(*archer, BackFrom(archer->feet, enemy->feet, kArcherRetreat));
            }
        }
    }

    // A swordsman whose bar shows it losing its fight: lift it out to heal.
    if (skill_.helpsLosers) {
        for (const ShownUnit* hero : heroes) {
            if (hero->kind != Kind::Swordsman || !rested(*hero) || *hero->bar > kLosingBar)
                continue;
            for (const ShownUnit* enemy : enemies) {
                if (Flat(enemy->feet, hero->feet) < 2.0f && enemy->bar.value_or(0) > *hero->bar)
                    return lift(*hero, BackFrom(hero->feet, enemy->feet, 6.0f));
            }
        }
    }

    // An idle swordsman: send it at an enemy.
    const bool avoidBombers = Knows("bomber");
    const ShownUnit* idle = nullptr;
    for (const ShownUnit* hero : heroes) {
        if (hero->kind != Kind::Swordsman || !rested(*hero) || !still(*hero) || hero->feet.y > 1.0f)
            continue;
        bool engaged = false;
        for (const ShownUnit* enemy : enemies)
            engaged = engaged || Flat(enemy->feet, hero->feet) < kIdleReach;
        if (!engaged) {
            idle = hero;
            break;
        }
    }
    if (idle == nullptr)
        return std::nullopt;
    const ShownUnit* target = nullptr;
    auto better = [&](const ShownUnit* a, const ShownUnit* b) {
        if (avoidBombers && (a->kind == Kind::Bomber) != (b->kind == Kind::Bomber))
            return b->kind == Kind::Bomber;
        if (skill_.picksWeakest)
            return a->bar.value_or(1) < b->bar.value_or(1);
        return Flat(a->feet, idle->feet) < Flat(b->feet, idle->feet);
    };
    for (const ShownUnit* enemy : enemies) {
        if (enemy->feet.y < 1.0f && (target == nullptr || better(enemy, target)))
            target = enemy;
    }
    if (target == nullptr || Flat(target->feet, idle->feet) < 2.0f)
        return std::nullopt;
    return lift(*idle, AwayFrom(target->feet, idle->feet, -1.2f));
}

void HumanPlayer::Begin(platform::World& world, const Plan& plan, double now) {
    const View view = screen_view::Read(world);
    platform::Vector2 pressAt = finger_;
    platform::Vector2 aim{0};
    if (plan.unit != nullptr) {
        const ShownUnit* unit = view.Find(plan.unit);
        if (unit == nullptr || !unit->Standing() || !unit->onScreen)
            return;  // gone from where it was: look again
        aim = Miss({0, 0});
        pressAt = unit->pixel + aim;
    }
    const std::optional<platform::Vector2> landing = screen_view::PixelOf(plan.landing);
    const GOD* hand = world.FindFirstObjectOfType<GOD>();
    if (!landing || hand == nullptr)
        return;
    // The hand holds the unit a little above the finger: a player soon puts the finger below the spot.
    const float lift =
        hand->distanceFromPointerToTargetInPercent * static_cast<float>(platform::Screen::height());
    const platform::Vector2 dropAt = Miss(*landing - platform::Vector2(0, lift));
    double t = now;
    const double reach = plan.unit != nullptr ? DragSeconds(finger_, pressAt) * 0.6 : 0;
    strokes_.push_back({t, t + reach, finger_, pressAt, false, plan.unit, aim});
    t += reach;
    const double hold = random_.Between(skill_.pressLow, skill_.pressHigh);
    strokes_.push_back({t, t + hold, pressAt, pressAt, true});
    t += hold;
    strokes_.push_back({t, t + DragSeconds(pressAt, dropAt), pressAt, dropAt, true});
    checkedPick_ = false;
    lifting_ = plan.unit;
}

void HumanPlayer::Follow(platform::World& world, std::size_t reaching) {
    Stroke& reach = strokes_[reaching];
    const View view = screen_view::Read(world);
    const ShownUnit* unit = view.Find(reach.follow);
    if (unit == nullptr || !unit->Standing())
        return;
    reach.to = unit->pixel + reach.aim;
    // The press that follows is made where the finger arrives, and the drag starts from there.
    if (reaching + 1 < strokes_.size())
        strokes_[reaching + 1].from = strokes_[reaching + 1].to = reach.to;
    if (reaching + 2 < strokes_.size())
        strokes_[reaching + 2].from = reach.to;
}

platform::PointerState HumanPlayer::ReadFrame(platform::World& world, const platform::FrameClock& levelClock,
                                              const platform::PointerState& previous) {
    const double now = levelClock.time;
    GameRoot* root = world.FindFirstObjectOfType<GameRoot>();
    if (root == nullptr || !root->stateMachine)
        return Pointer(previous, finger_, false);
    const GameStates state = root->stateMachine->currentState();

    if (state == GameStates::Tutorial && strokes_.empty() && nextLookAt_ < 0) {
        // Reads the start overlay, then holds a finger on the empty ground below the heroes.
        const double at = random_.Between(0.8, 1.6);
        const platform::Vector2 ground =
            Miss({platform::Screen::width() * 0.5f, platform::Screen::height() * 0.06f});
        strokes_.push_back({now, at, finger_, ground, false});
        strokes_.push_back({at, at + random_.Between(0.25, 0.4), ground, ground, true});
        nextLookAt_ = 0;
    }

    if (!strokes_.empty()) {
        const Stroke* stroke = nullptr;
        for (std::size_t i = 0; i < strokes_.size(); ++i) {
            if (now < strokes_[i].end) {
                // The eye follows a unit that walks on while the finger travels to it.
                if (strokes_[i].follow != nullptr)
                    Follow(world, i);
                stroke = &strokes_[i];
                break;
            }
        }
        if (stroke == nullptr) {
            // The last stroke is over: the finger comes up where it is.
            finger_ = strokes_.back().to;
            strokes_.clear();
            nextLookAt_ = now + random_.Between(skill_.thinkLow, skill_.thinkHigh);
            return Pointer(previous, finger_, false);
        }
        if (stroke->down && stroke->from != stroke->to && !checkedPick_) {
            // The press is over and the drag begins: a player sees whether the hand took a unit.
            checkedPick_ = true;
            const GOD* hand = world.FindFirstObjectOfType<GOD>();
            if (state == GameStates::Game && (hand == nullptr || !hand->target)) {
                // Missed: the unit was not moved, so it may be tried again at once.
                movedAt_.erase(lifting_);
                strokes_.clear();
                nextLookAt_ = now + random_.Between(skill_.reactionLow, skill_.reactionHigh);
                return Pointer(previous, finger_, false);
            }
        }
        const double span = stroke->end - stroke->start;
        const double t = span > 0 ? Eased((now - stroke->start) / span) : 1.0;
        finger_ = stroke->from + (stroke->to - stroke->from) * static_cast<float>(t);
        return Pointer(previous, finger_, stroke->down);
    }
    if (state != GameStates::Game) {
        planned_.reset();
        return Pointer(previous, finger_, false);
    }
    if (previous.held)
        return Pointer(previous, finger_, false);

    if (planned_) {
        if (now >= actAt_) {
            const Plan plan = *planned_;
            planned_.reset();
            Begin(world, plan, now);
            if (strokes_.empty())
                nextLookAt_ = now + random_.Between(skill_.reactionLow, skill_.reactionHigh);
        }
        return Pointer(previous, finger_, false);
    }
    if (now >= nextLookAt_) {
        const View view = screen_view::Read(world);
        Learn(view);
        lookedAt_ = now;
        if (std::optional<Plan> plan = Decide(view)) {
            planned_ = plan;
            actAt_ = now + random_.Between(skill_.reactionLow, skill_.reactionHigh);
        } else {
            // Nothing to do yet: keep watching.
            nextLookAt_ = now + random_.Between(skill_.reactionLow, skill_.reactionHigh) + 0.3;
        }
    }
    return Pointer(previous, finger_, false);
}

}  // namespace lab
