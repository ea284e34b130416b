/*
 * Tests the units of a frame against six rules: finite numbers, health bounds, obstacles,
 * navigation mesh, stacking and stillness after death. Each rule is a class that walks view.units
 * and appends its failures, through shared helpers that fill in the frame, time and unit name. The
 * stacking and death rules compare with earlier frames, so their objects must be kept from one
 * frame to the next; the other four judge a frame by itself.
 */
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "lab/Battlefield.h"
#include "lab/UnitFacts.h"
#include "lab/checks/FrameCheck.h"
#include "platform/core/GameObject.h"
#include "units/Character.h"

namespace lab {
namespace {

std::string Where(const platform::Vector3& p) {
    // snprintf cuts the text to the buffer, so huge coordinates lose their tail instead of writing
    // past the end.
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

CheckFailure Failure(const FrameView& view, const char* check, const Character& unit, std::string detail) {
    return {check, view.frame, view.time, unit.gameObject().name, std::move(detail)};
}

bool Living(const Character& unit) {
    return IsLiving(unit);
}

// On the ground: neither in the hand nor not yet woken.
bool Grounded(const Character& unit) {
    return Living(unit) && unit.CurrentState() != UnitState::Flying &&
           unit.CurrentState() != UnitState::Default;
}

class FiniteCheck final : public FrameCheck {
public:
    // A bomber's blast hits with infinite damage by design, so only a living unit's health must
    // be a finite number; no health may be NaN, no position anything but finite.
    void Check(const FrameView& view, std::vector<CheckFailure>& failures) override {
        for (const Character* unit : view.units) {
            const platform::Vector3 p = unit->Position();
            const float h = unit->Health();
            // Infinite health passes isnan and is then refused only for a living unit: a dead unit
            // at minus infinity is accepted, a living one is reported. NaN is refused for both.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || std::isnan(h) ||
                (IsLiving(*unit) && !std::isfinite(h)))
                failures.push_back(Failure(view, "not-finite", *unit,
                                           "position " + Where(p) + ", health " + std::to_string(h)));
        }
    }
};

class HealthCheck final : public FrameCheck {
public:
    // A living unit has some health and never more than its maximum. The dead are left alone:
    // a killing hit takes health below zero, and the heroes' regeneration goes on raising a dead
    // hero's health towards its maximum.
    void Check(const FrameView& view, std::vector<CheckFailure>& failures) override {
        for (const Character* unit : view.units) {
            if (unit->CurrentState() == UnitState::Default || IsDead(*unit))
                continue;  // a unit's health is set when it wakes
            const float h = unit->Health();
            // Zero counts as a failure here because the dead were skipped above. The small margin
            // absorbs float rounding: with a maximum of 100, 100.0005 passes and 100.01 is
            // reported. NaN fails both comparisons and so passes, which leaves it to FiniteCheck.
            if (h <= 0 || h > unit->MaxHealth() + 1e-3f)
                failures.push_back(Failure(view, "health", *unit,
                                           "living unit with health " + std::to_string(h) + " (maximum " +
                                               std::to_string(unit->MaxHealth()) + ")"));
        }
    }
};

class ObstacleCheck final : public FrameCheck {
public:
    void Check(const FrameView& view, std::vector<CheckFailure>& failures) override {
        for (const Character* unit : view.units) {
            if (!Grounded(*unit))
                continue;
            // The box lookup uses a point slightly above the unit's position, while the message
            // gives the position itself.
            const platform::Vector3 feet = unit->Position() + platform::Vector3(0, 0.05f, 0);
            if (const ObstacleBox* box = view.field.ObstacleAt(feet, 0.1f))
                failures.push_back(Failure(view, "inside-obstacle", *unit,
                                           "at " + Where(unit->Position()) + " inside '" + box->name + "'"));
        }
    }
};

class MeshCheck final : public FrameCheck {
public:
    // The mesh keeps the agent's radius away from walls and edges; a unit standing in that band
    // is still on it.
    static constexpr float kReach = 0.75f;

    void Check(const FrameView& view, std::vector<CheckFailure>& failures) override {
        for (const Character* unit : view.units) {
            // The mesh is searched only for grounded units; one carried in the hand may be over
            // any place without a report.
            if (Grounded(*unit) && !view.field.MeshPointNear(unit->Position(), kReach))
                failures.push_back(Failure(view, "off-mesh", *unit,
                                           "at " + Where(unit->Position()) + ", no navigation mesh near"));
        }
    }
};

// Reports two standing units that share a point for longer than kLongest. since_ holds the time at
// which each pair now together was first seen so, and reported_ holds the pairs already reported,
// which stay silent even if they part and meet again.
class StackCheck final : public FrameCheck {
public:
    static constexpr float kSamePoint = 0.1f;
    static constexpr double kLongest = 1.0;

    void Check(const FrameView& view, std::vector<CheckFailure>& failures) override {
        // Rebuilt from nothing each frame, so a pair gets into it only by being together now.
        std::map<std::pair<const Character*, const Character*>, double> still;
        for (std::size_t i = 0; i < view.units.size(); ++i) {
            const Character* a = view.units[i];
            if (!Standing(*a))
                continue;
            // Starting at i + 1 visits a pair once and never compares a unit with itself. The key
            // follows the order of view.units, so that order has to stay the same between frames
            // for the pair's start time to be found again.
            for (std::size_t j = i + 1; j < view.units.size(); ++j) {
                const Character* b = view.units[j];
                if (!Standing(*b))
                    continue;
                const platform::Vector3 d = a->Position() - b->Position();
                // Height is compared separately and more loosely, so units one above the other on
                // different levels do not count as stacked.
                if (std::hypot(d.x, d.z) > kSamePoint || std::abs(d.y) > 1.0f)
                    continue;
                const auto key = std::make_pair(a, b);
                const auto it = since_.find(key);
                const double from = it != since_.end() ? it->second : view.time;
                still[key] = from;
                // The limit itself is still allowed: a pair together since 10.0 s passes at 11.0 s
                // and is reported at 11.5 s.
                if (view.time - from > kLongest && !reported_.contains(key)) {
                    reported_[key] = true;
                    failures.push_back(Failure(view, "stacked", *a,
                                               "stands on one point with '" + b->gameObject().name + "' at " +
                                                   Where(a->Position()) + " since " + std::to_string(from) +
                                                   " s"));
                }
            }
        }
        // Pairs that parted, or of which one stopped standing, drop out here, so their time starts
        // again from zero at the next meeting.
        since_ = std::move(still);
    }

private:
    // Units in other states, such as those on the move, may pass through one another; one frame
    // outside these three states also ends a pair's time.
    static bool Standing(const Character& unit) {
        const UnitState s = unit.CurrentState();
        return Living(unit) && (s == UnitState::Idle || s == UnitState::Attack || s == UnitState::Hostage);
    }
    std::map<std::pair<const Character*, const Character*>, double> since_;
    std::map<std::pair<const Character*, const Character*>, bool> reported_;
};

class DeadCheck final : public FrameCheck {
public:
    void Check(const FrameView& view, std::vector<CheckFailure>& failures) override {
        for (const Character* unit : view.units) {
            if (!IsDead(*unit))
                continue;
            // The first frame a unit is seen dead only records its position; nothing is judged
            // until the next one.
            const auto [it, first] = diedAt_.try_emplace(unit, unit->Position());
            if (first)
                continue;
            // Only the flat shift is measured below, so a change of height alone is no failure. A
            // shift of 0.04 in both x and z is about 0.057 and is reported; 0.03 in both is about
            // 0.042 and passes.
            const platform::Vector3 moved = unit->Position() - it->second;
            if (unit->CurrentState() != UnitState::Death)
                failures.push_back(
                    Failure(view, "dead-acting", *unit,
                            "dead but in state " + std::string(ToString(unit->CurrentState()))));
            else if (std::hypot(moved.x, moved.z) > 0.05f)
                failures.push_back(
                    Failure(view, "dead-acting", *unit,
                            "dead but moved from " + Where(it->second) + " to " + Where(unit->Position())));
        }
    }

private:
    std::map<const Character*, platform::Vector3> diedAt_;
};

}  // namespace

// The order here is the order in which failures of one frame are appended if the checks are run in
// list order.
std::vector<std::unique_ptr<FrameCheck>> MakeUnitChecks() {
    std::vector<std::unique_ptr<FrameCheck>> checks;
    checks.push_back(std::make_unique<FiniteCheck>());
    checks.push_back(std::make_unique<HealthCheck>());
    checks.push_back(std::make_unique<ObstacleCheck>());
    checks.push_back(std::make_unique<MeshCheck>());
    checks.push_back(std::make_unique<StackCheck>());
    checks.push_back(std::make_unique<DeadCheck>());
    return checks;
}

}  // namespace lab
