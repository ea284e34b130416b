#include "app/StateHash.h"

#include <cstring>

#include "platform/core/World.h"
#include "units/Character.h"

namespace app {
namespace {

// FNV-1a over the raw bytes: the same floats give the same hash, and any change of bits shows.
struct Fnv1a {
    std::uint64_t value = 1469598103934665603ull;
    template <class T>
    void Add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) {
            value ^= b;
            value *= 1099511628211ull;
        }
    }
};

}  // namespace

std::uint64_t GameStateHash(const platform::World& world) {
    Fnv1a hash;
    for (const Character* unit : world.FindObjectsOfType<Character>(true)) {
        const platform::Vector3 p = unit->Position();
        hash.Add(p.x);
        hash.Add(p.y);
        hash.Add(p.z);
        hash.Add(unit->Health());
        hash.Add(unit->IsAlive());
        hash.Add(static_cast<std::int32_t>(unit->CurrentState()));
    }
    return hash.value;
}

}  // namespace app
