/*
 * Runs the kill loop for 500 rounds, with delays up to 60 ms.
 */
#include <gtest/gtest.h>

#include "tests/prefs/CrashLoop.h"

TEST(PrefsCrashSoak, KilledWriterLosesNoAcknowledgedValueOverManyKills) {
    skyhand_test::RunStoreKillLoop(500, 60);
}
