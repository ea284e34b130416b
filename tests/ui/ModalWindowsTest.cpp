/*
 * Treats the set of open windows as names rather than counts: a window marked twice falls to one
 * clear, the others stay up, and clearing one that was not up changes nothing.
 */
#include <gtest/gtest.h>

#include "platform/ui/ModalWindows.h"

namespace {

using platform::ModalWindows;

TEST(ModalWindows, AWindowMarkedTwiceGoesWithOneClearAndLeavesTheOthersUp) {
    ModalWindows modals;
    modals.SetUp(ModalWindows::kPauseMenu, true);
    modals.SetUp("result window", true);
    modals.SetUp(ModalWindows::kPauseMenu, true);
    modals.SetUp(ModalWindows::kPauseMenu, false);
    EXPECT_FALSE(modals.IsUp(ModalWindows::kPauseMenu));
    EXPECT_TRUE(modals.AnyUp());
    EXPECT_EQ(modals.Up(), std::vector<std::string>{"result window"});
    modals.SetUp("result window", false);
    modals.SetUp(ModalWindows::kErrorPanel, false);
    EXPECT_FALSE(modals.AnyUp());
}

}  // namespace
