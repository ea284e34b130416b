#pragma once
// Kills a process that writes progress to the store at random moments and checks after each kill
// that the store is intact and holds every value whose set had returned.

namespace skyhand_test {

// Runs `kills` rounds, each killing the writer with SIGKILL after a random 0..maxDelayMs.
void RunStoreKillLoop(int kills, int maxDelayMs);

}  // namespace skyhand_test
