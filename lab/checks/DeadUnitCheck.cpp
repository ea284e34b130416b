/*
 * Watches units found dead and reports one that leaves its Death state or drifts from the spot
 * where it was first seen dead. The same check object has to serve successive frames, because that
 * spot is kept in it by unit pointer and judging starts on the frame after it is stored.
 */
#include <cmath>
#include <cstdio>
#include <map>

#include "lab/UnitFacts.h"
#include "lab/checks/FrameCheck.h"
#include "platform/core/GameObject.h"
#include "units/Character.h"

namespace lab {
namespace {

std::string Where(const platform::Vector3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

CheckFailure Failure(const FrameView& view, const char* check, const Character& unit, std::string detail) {
    return {check, view.frame, view.time, unit.gameObject().name, std::move(detail)};
}

// A dead unit stays where it fell and in its Death state.
class DeadCheck final : public FrameCheck {
public:
    void Check(const FrameView& view, std::vector<CheckFailure>& failures) override {
        for (const Character* unit : view.units) {
            if (!IsDead(*unit))
                continue;
            // try_emplace keeps an existing entry, so a slow slide adds up against the first spot
            // instead of passing in small steps.
            const auto [it, first] = diedAt_.try_emplace(unit, unit->Position());
            if (first)
                continue;
            const platform::Vector3 moved = unit->Position() - it->second;
            // The state goes first, so a unit gives at most one failure a frame.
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

std::unique_ptr<FrameCheck> MakeDeadUnitCheck() {
    return std::make_unique<DeadCheck>();
}

}  // namespace lab
