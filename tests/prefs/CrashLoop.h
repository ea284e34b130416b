#pragma once
// Kills a process that writes progress to the store at random moments and checks after each kill
// that the store is intact and holds every value whose set had returned.

namespace skyhand_test {

// Runs `kills` rounds, each killing the writer with SIGKILL after a random 0..maxAcksBeforeKill
// of its sets have returned, and a moment more.
void RunStoreKillLoop(int kills, int maxAcksBeforeKill);

}  // namespace skyhand_test
