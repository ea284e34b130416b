#pragma once
// `skyhand lab`: plays every chosen level once per seed and per player model, headless, spread
// over worker processes, checks every frame, and writes attempts.jsonl and report.html.
// docs/lab.md describes its use.

namespace lab {

// argv[0] is "lab". Returns the exit status: 0, 1 when a check failed, 2 for a usage error.
int RunLab(int argc, const char* const* argv);

}  // namespace lab
