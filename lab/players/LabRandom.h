#pragma once
// The players' dice: a small generator with a fixed algorithm (splitmix64), so a seed gives the
// same numbers with every compiler and standard library.

#include <cstdint>
#include <string_view>

namespace lab {

class LabRandom {
public:
    explicit LabRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Between(double low, double high) { return low + (high - low) * Unit(); }
    // Uniform in [0, count); 0 when count is 0.
    std::size_t Below(std::size_t count) { return count == 0 ? 0 : static_cast<std::size_t>(Next() % count); }

private:
    std::uint64_t state_;
};

// The seed of one attempt's player: the lab seed mixed with the level and the model's name, so
// seed 1 of two models or two levels does not play the same dice.
inline std::uint64_t AttemptSeed(int level, std::string_view player, std::uint64_t seed) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : player) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    LabRandom mix(h ^ (static_cast<std::uint64_t>(level) << 32) ^ seed);
    mix.Next();
    return mix.Next();
}

}  // namespace lab
