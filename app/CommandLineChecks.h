#pragma once
// Checks of command-line values shared by `skyhand` and `skyhand lab`, whose messages say in plain
// words what is allowed (CLI11's own range check prints its bounds as doubles: "0.000000 to
// 1797693134862315708…").

#include <CLI/CLI.hpp>
#include <cmath>
#include <string>

namespace app {

// A whole number of at least `least`: "a whole number from 1 up, not '0'".
inline CLI::Validator WholeNumberFrom(long long least) {
    const std::string allowed = "a whole number from " + std::to_string(least) + " up";
    return CLI::Validator(
        [least, allowed](const std::string& text) -> std::string {
            std::size_t used = 0;
            long long value = 0;
            try {
                value = std::stoll(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == 0 || used != text.size() || value < least)
                return "expected " + allowed + ", not '" + text + "'";
            return "";
        },
        "");
}

// A number (seconds, say) above `floor`: "a number above 0, not '-1'".
inline CLI::Validator NumberAbove(double floor, const std::string& floorText) {
    const std::string allowed = "a number above " + floorText;
    return CLI::Validator(
        [floor, allowed](const std::string& text) -> std::string {
            std::size_t used = 0;
            double value = 0;
            try {
                value = std::stod(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == 0 || used != text.size() || !(value > floor) || !std::isfinite(value))
                return "expected " + allowed + ", not '" + text + "'";
            return "";
        },
        "");
}

// A folder name that is not empty.
inline CLI::Validator FolderName(const char* what) {
    return CLI::Validator(
        [what](const std::string& dir) {
            return dir.empty() ? std::string("an empty ") + what + " name" : "";
        },
        "DIR");
}

}  // namespace app
