#include "bench/behaviours/LibraryClock.h"

#include <chrono>
#include <optional>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define SKYHAND_HAVE_TSC 1
#endif

#include "platform/math/Math.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavPath.h"
#include "platform/physics/Layers.h"

namespace platform {
class NavWorld;
}

namespace library_clock {
namespace {

std::uint64_t g_nanoseconds = 0;  // in ticks
std::uint64_t g_calls = 0;
std::uint64_t g_pathQueries = 0;
std::uint64_t g_crowdTicks = 0;
int g_depth = 0;

std::uint64_t SteadyNanoseconds() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// The time-stamp counter where there is one: a read costs a few nanoseconds against some twenty
// for the steady clock, and many of the timed calls (an agent's position) are that short.
#ifdef SKYHAND_HAVE_TSC
std::uint64_t Ticks() {
    return __rdtsc();
}
double NanosecondsPerTick() {
    static const double ratio = [] {
        const std::uint64_t wallStart = SteadyNanoseconds();
        const std::uint64_t tickStart = Ticks();
        while (SteadyNanoseconds() - wallStart < 50'000'000) {
        }
        return static_cast<double>(SteadyNanoseconds() - wallStart) /
               static_cast<double>(Ticks() - tickStart);
    }();
    return ratio;
}
#else
std::uint64_t Ticks() {
    return SteadyNanoseconds();
}
double NanosecondsPerTick() {
    return 1.0;
}
#endif

class Timed {
public:
    Timed() {
        if (g_depth++ == 0)
            start_ = Ticks();
    }
    ~Timed() {
        if (--g_depth == 0) {
            g_nanoseconds += Ticks() - start_;
            ++g_calls;
        }
    }
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    std::uint64_t start_ = 0;
};

}  // namespace

Reading Now() {
    return {static_cast<std::uint64_t>(static_cast<double>(g_nanoseconds) * NanosecondsPerTick()), g_calls,
            g_pathQueries,
            static_cast<std::uint64_t>(static_cast<double>(g_crowdTicks) * NanosecondsPerTick())};
}

double OverheadPerCall() {
    constexpr int kRounds = 200000;
    const std::uint64_t before = Ticks();
    for (int i = 0; i < kRounds; ++i) {
        Timed t;
    }
    const std::uint64_t spent = Ticks() - before;
    g_nanoseconds = 0;
    g_calls = 0;
    return static_cast<double>(spent) * NanosecondsPerTick() / kRounds;
}

}  // namespace library_clock

using library_clock::Timed;
using platform::NavAgentHandle;
using platform::NavPath;
using platform::NavPathStatus;
using platform::NavWorld;
using platform::Quaternion;
using platform::Vector3;
using platform::physics::LayerMask;

// The member functions are called with `this` first, as these free functions take it. The names
// are the mangled ones the linker is told to wrap (bench/behaviours/CMakeLists.txt); a name in one
// list and not the other fails the link, so the two cannot drift apart unnoticed.
#define SKYHAND_WRAP(ret, symbol, params, args) \
    extern "C" ret __real_##symbol params;      \
    extern "C" ret __wrap_##symbol params {     \
        Timed timed;                            \
        return __real_##symbol args;            \
    }

// Path queries, destinations and the crowd step: the bulk of the navigation's time. Path queries
// are also counted on their own.
extern "C" NavPathStatus
__real__ZNK8platform8NavWorld13CalculatePathERKN3glm3vecILi3EfLNS1_9qualifierE0EEES6_RNS_7NavPathE(
    const NavWorld* self, const Vector3& from, const Vector3& to, NavPath& path);
extern "C" NavPathStatus
__wrap__ZNK8platform8NavWorld13CalculatePathERKN3glm3vecILi3EfLNS1_9qualifierE0EEES6_RNS_7NavPathE(
    const NavWorld* self, const Vector3& from, const Vector3& to, NavPath& path) {
    Timed timed;
    ++library_clock::g_pathQueries;
    return __real__ZNK8platform8NavWorld13CalculatePathERKN3glm3vecILi3EfLNS1_9qualifierE0EEES6_RNS_7NavPathE(
        self, from, to, path);
}
// A path from a start found once per search pass, and the start itself.
extern "C" NavPathStatus
__real__ZNK8platform8NavWorld13CalculatePathERKNS_12NavPathStartERKN3glm3vecILi3EfLNS4_9qualifierE0EEERNS_7NavPathE(
    const NavWorld* self, const platform::NavPathStart& start, const Vector3& to, NavPath& path);
extern "C" NavPathStatus
__wrap__ZNK8platform8NavWorld13CalculatePathERKNS_12NavPathStartERKN3glm3vecILi3EfLNS4_9qualifierE0EEERNS_7NavPathE(
    const NavWorld* self, const platform::NavPathStart& start, const Vector3& to, NavPath& path) {
    Timed timed;
    ++library_clock::g_pathQueries;
    return __real__ZNK8platform8NavWorld13CalculatePathERKNS_12NavPathStartERKN3glm3vecILi3EfLNS4_9qualifierE0EEERNS_7NavPathE(
        self, start, to, path);
}
SKYHAND_WRAP(std::optional<platform::NavPathStart>,
             _ZNK8platform8NavWorld9PathStartERKN3glm3vecILi3EfLNS1_9qualifierE0EEE,
             (const NavWorld* self, const Vector3& from), (self, from))
SKYHAND_WRAP(bool,
             _ZN8platform8NavWorld14SetDestinationENS_14NavAgentHandleERKN3glm3vecILi3EfLNS2_9qualifierE0EEE,
             (NavWorld * self, NavAgentHandle agent, const Vector3& point), (self, agent, point))
SKYHAND_WRAP(void, _ZN8platform8NavWorld6UpdateEf, (NavWorld * self, float seconds), (self, seconds))
SKYHAND_WRAP(float, _ZNK8platform8NavWorld17RemainingDistanceENS_14NavAgentHandleE,
             (const NavWorld* self, NavAgentHandle agent), (self, agent))
SKYHAND_WRAP(void, _ZN8platform8NavWorld9ResetPathENS_14NavAgentHandleE,
             (NavWorld * self, NavAgentHandle agent), (self, agent))
SKYHAND_WRAP(bool, _ZN8platform8NavWorld4WarpENS_14NavAgentHandleERKN3glm3vecILi3EfLNS2_9qualifierE0EEE,
             (NavWorld * self, NavAgentHandle agent, const Vector3& point), (self, agent, point))
SKYHAND_WRAP(void, _ZN8platform8NavWorld10SetEnabledENS_14NavAgentHandleEb,
             (NavWorld * self, NavAgentHandle agent, bool enabled), (self, agent, enabled))
// The agents' poses and tuning, read and written every frame for every unit.
SKYHAND_WRAP(Vector3, _ZNK8platform8NavWorld8PositionENS_14NavAgentHandleE,
             (const NavWorld* self, NavAgentHandle agent), (self, agent))
SKYHAND_WRAP(Quaternion, _ZNK8platform8NavWorld8RotationENS_14NavAgentHandleE,
             (const NavWorld* self, NavAgentHandle agent), (self, agent))
SKYHAND_WRAP(Vector3, _ZNK8platform8NavWorld8VelocityENS_14NavAgentHandleE,
             (const NavWorld* self, NavAgentHandle agent), (self, agent))
SKYHAND_WRAP(bool, _ZNK8platform8NavWorld11IsOnNavMeshENS_14NavAgentHandleE,
             (const NavWorld* self, NavAgentHandle agent), (self, agent))
SKYHAND_WRAP(void, _ZN8platform8NavWorld11SetRotationENS_14NavAgentHandleERKN3glm3quaIfLNS2_9qualifierE0EEE,
             (NavWorld * self, NavAgentHandle agent, const Quaternion& rotation), (self, agent, rotation))
SKYHAND_WRAP(void, _ZN8platform8NavWorld8SetSpeedENS_14NavAgentHandleEf,
             (NavWorld * self, NavAgentHandle agent, float v), (self, agent, v))
SKYHAND_WRAP(void, _ZN8platform8NavWorld15SetAngularSpeedENS_14NavAgentHandleEf,
             (NavWorld * self, NavAgentHandle agent, float v), (self, agent, v))
SKYHAND_WRAP(void, _ZN8platform8NavWorld19SetStoppingDistanceENS_14NavAgentHandleEf,
             (NavWorld * self, NavAgentHandle agent, float v), (self, agent, v))
// DetourCrowd's step inside NavWorld::Update, timed on its own (it is already inside a timed call).
class dtCrowd;
struct dtCrowdAgentDebugInfo;
extern "C" void __real__ZN7dtCrowd6updateEfP21dtCrowdAgentDebugInfo(dtCrowd* self, float dt,
                                                                    dtCrowdAgentDebugInfo* debug);
extern "C" void __wrap__ZN7dtCrowd6updateEfP21dtCrowdAgentDebugInfo(dtCrowd* self, float dt,
                                                                    dtCrowdAgentDebugInfo* debug) {
    const std::uint64_t start = library_clock::Ticks();
    __real__ZN7dtCrowd6updateEfP21dtCrowdAgentDebugInfo(self, dt, debug);
    library_clock::g_crowdTicks += library_clock::Ticks() - start;
}
// Ray casts, each with the lazy sync of the colliders on its layers.
SKYHAND_WRAP(bool,
             _ZN8platform7Physics7RaycastERKN3glm3vecILi3EfLNS1_9qualifierE0EEES6_fNS_7physics9LayerMaskE,
             (const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask),
             (origin, direction, maxDistance, mask))
