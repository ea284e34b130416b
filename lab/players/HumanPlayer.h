#pragma once
// Players who play as people do: they see the battle only as the screen shows it
// (ui/ScreenView.h), react some time after what they react to is drawn, press for a moment
// before they drag, drag at a hand's speed with an eased motion, miss their aim by a few per cent
// of the screen, have one finger, and think a while between moves. Their skill sets those numbers
// and what they know: a novice only what the hints shown so far taught (the hand on level 1, then
// one idea per hint), a casual player also helps a losing swordsman and picks off weak enemies,
// a skilled player also uses tops, archer cover and bomber baits.
//
// Deterministic from the seed: the same (level, model, seed) plays the same game anywhere.
// Usable outside the lab: MakeHumanPlayer() gives a PlayerModel for any world that runs a level.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lab/players/LabRandom.h"
#include "lab/players/PlayerModel.h"
#include "platform/math/Math.h"

class Character;

namespace screen_view {
struct View;
struct ShownUnit;
}  // namespace screen_view

namespace lab {

struct HumanSkill {
    std::string name;           // "human-novice", ...
    double reactionLow = 0.25;  // seconds from what is drawn to the first motion
    double reactionHigh = 0.5;
    double thinkLow = 1.0;  // seconds between one move's end and the next look
    double thinkHigh = 3.0;
    double pressLow = 0.1;  // a press held this long before the drag starts
    double pressHigh = 0.2;
    double speed = 2500;         // the fastest drag, pixels per second on a 1080 wide screen
    double aimError = 0.03;      // the miss of a press or a drop, as a share of the screen width
    bool helpsLosers = false;    // lifts a swordsman out of a fight its health bar shows it losing
    bool picksWeakest = false;   // sends swordsmen at the enemy with the shortest bar, not the nearest
    bool usesTops = false;       // puts its archers on plateaus and shelves
    bool coversArchers = false;  // keeps its archers behind the swordsmen, out of the melee
    bool baitsBombers = false;   // trades one hero for a bomber that guards its swordsmen
};

// The three skills by model name ("human-novice", "human-casual", "human-skilled"); none for
// another name.
std::optional<HumanSkill> HumanSkillNamed(const std::string& name);
const std::vector<std::string>& HumanModelNames();

// The ideas a player who reached `level` has been taught by the hints of the levels before it
// ("hand" always).
std::set<std::string> IdeasTaughtBefore(int level);

class HumanPlayer final : public PlayerModel {
public:
    HumanPlayer(HumanSkill skill, int level, std::uint64_t seed);

    platform::PointerState ReadFrame(platform::World& world, const platform::FrameClock& levelClock,
                                     const platform::PointerState& previous) override;

    bool Knows(const std::string& idea) const { return ideas_.count(idea) > 0; }

private:
    // What the player means to do: lift `unit` (as seen) and put it down at `landing`.
    struct Plan {
        Character* unit = nullptr;  // none: the unit already hangs in the hand
        platform::Vector3 landing{0};
    };
    // One stroke of the finger: from `from` at `start` to `to` at `end`, down or up.
    struct Stroke {
        double start = 0, end = 0;
        platform::Vector2 from{0}, to{0};
        bool down = false;
        const Character* follow = nullptr;  // a unit the finger travels to: `to` keeps to it
        platform::Vector2 aim{0};           // by how much the finger misses it
    };

    std::optional<Plan> Decide(const screen_view::View& view);
    void Learn(const screen_view::View& view);
    void Begin(platform::World& world, const Plan& plan, double now);
    platform::Vector2 Miss(platform::Vector2 at);
    double DragSeconds(platform::Vector2 from, platform::Vector2 to);
    void Follow(platform::World& world, std::size_t reaching);
    platform::Vector3 Clear(const screen_view::View& view, platform::Vector3 spot) const;

    HumanSkill skill_;
    LabRandom random_;
    std::set<std::string> ideas_;
    std::vector<std::pair<std::string, std::string>> hintTexts_;  // (idea, text) this level shows
    double nextLookAt_ = -1;
    std::optional<Plan> planned_;
    double actAt_ = 0;
    std::vector<Stroke> strokes_;
    platform::Vector2 finger_{0};
    bool checkedPick_ = false;
    const Character* lifting_ = nullptr;                    // the unit the finger is on its way to lift
    std::map<const Character*, platform::Vector3> seenAt_;  // where each unit was at the last look
    std::map<const Character*, double> movedAt_;            // when the player last moved each unit
    double lookedAt_ = 0;
};

}  // namespace lab
