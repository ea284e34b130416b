/*
 * Runs the kill loop for 20 rounds, with delays up to 30 ms.
 */
#include <gtest/gtest.h>

#include "tests/prefs/CrashLoop.h"

TEST(PrefsCrash, KilledWriterLosesNoAcknowledgedValue) {
    skyhand_test::RunStoreKillLoop(20, 30);
}
