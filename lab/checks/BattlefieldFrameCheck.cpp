// The battlefield checks of tools/checks, as lab checks: each problem line becomes a failure
// with the check's short name and the unit it names.

#include <string_view>

#include "lab/checks/FrameCheck.h"
#include "tools/checks/BattlefieldChecks.h"

namespace lab {
namespace {

// The check a problem line comes from, by the words the battlefield checks use for it.
const char* CheckName(std::string_view problem) {
    struct Kind {
        std::string_view words;
        const char* check;
    };
    static constexpr Kind kinds[] = {{"non-finite", "not-finite"},
                                     {" has health ", "health"},
                                     {"inside obstacle", "inside-obstacle"},
                                     {"off the navigation mesh", "off-mesh"},
                                     {"shared the point", "stacked"}};
    for (const Kind& kind : kinds) {
        if (problem.find(kind.words) != std::string_view::npos)
            return kind.check;
    }
    return "battlefield";
}

// The first name in single quotes: the unit the line is about.
std::string UnitName(const std::string& problem) {
    const std::size_t open = problem.find('\'');
    const std::size_t close = open == std::string::npos ? open : problem.find('\'', open + 1);
    return close == std::string::npos ? std::string() : problem.substr(open + 1, close - open - 1);
}

class BattlefieldFrameCheck final : public FrameCheck {
public:
    explicit BattlefieldFrameCheck(platform::World& world) : checks_(world) {}

    void Check(const FrameView& view, std::vector<CheckFailure>& failures) override {
        for (const std::string& problem : checks_.AfterFrame())
            failures.push_back({CheckName(problem), view.frame, view.time, UnitName(problem), problem});
    }

private:
    BattlefieldChecks checks_;
};

}  // namespace

std::unique_ptr<FrameCheck> MakeBattlefieldCheck(platform::World& world) {
    return std::make_unique<BattlefieldFrameCheck>(world);
}

std::vector<std::unique_ptr<FrameCheck>> MakeUnitChecks(platform::World& world) {
    std::vector<std::unique_ptr<FrameCheck>> checks;
    checks.push_back(MakeBattlefieldCheck(world));
    checks.push_back(MakeDeadUnitCheck());
    return checks;
}

}  // namespace lab
