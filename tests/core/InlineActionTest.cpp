// The small callback kept in place: small and large callables, moves, and what is destroyed when.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/core/InlineAction.h"

namespace core_test {
namespace {

using platform::InlineAction;

// Both forms must behave alike, so each step counts the references to `alive` to see where the
// closure lives and when it dies.
TEST(InlineActionTest, CallsMovesAndDestroysSmallAndLargeCallables) {
    struct Case {
        const char* what;
        bool large;
    };
    for (const Case c : {Case{"small", false}, Case{"large", true}}) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        auto alive = std::make_shared<int>(0);
        InlineAction action;
        EXPECT_FALSE(action);
        if (c.large) {
            // At twice kCapacity this closure cannot fit in that many bytes. The array is zeroed,
            // so 1 + ballast[0] is 1 and both cases count alike.
            std::array<char, 2 * InlineAction::kCapacity> ballast{};
            action = InlineAction([&calls, alive, ballast] { calls += 1 + ballast[0]; });
        } else {
            action = InlineAction([&calls, alive] { ++calls; });
        }
        // One reference is the local `alive`, the other sits in the stored closure. A third would
        // mean a leftover copy.
        EXPECT_EQ(alive.use_count(), 2);
        action();

        InlineAction moved = std::move(action);
        EXPECT_FALSE(action);
        EXPECT_EQ(alive.use_count(), 2);
        moved();
        EXPECT_EQ(calls, 2);

        moved = nullptr;
        EXPECT_FALSE(moved);
        EXPECT_EQ(alive.use_count(), 1);
    }
}

}  // namespace
}  // namespace core_test
