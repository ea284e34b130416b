#pragma once
// An attempt as one line of attempts.jsonl, and back. The line's keys come in a fixed order and
// its numbers are rounded (times to the millisecond, points to the centimetre), so the same
// attempt always writes the same bytes.
//
// {"level":3,"name":"Level_3","player":"random","seed":7,"result":"lost","time":41.25,
//  "frames":2518,"heroes_left":0,"enemies_left":2,"drops":4,"failed":[{"check":"off-mesh",
//  "frame":1200,"time":18.3,"unit":"hero_2","detail":"..."}],"hero_deaths":[[1.2,-8.5]],
//  "landings":[[0.5,-7.25]],"recording":"recordings/Level_3-random-7.session"}

#include <cstdint>
#include <string>
#include <vector>

#include "lab/Attempt.h"

namespace lab {

// The largest attempts.jsonl read: a run of every level, player and seed of a large catalogue
// writes a few megabytes.
inline constexpr std::uintmax_t kMaxAttemptsFileBytes = 256u * 1024 * 1024;

std::string ToJsonLine(const AttemptResult& attempt);
// Throws std::runtime_error naming `where` (file:line) and the field for a line that is not an
// attempt: every value must be of its kind and range (a level from 1, a seed of 0 or more, a known
// result, whole numbers for counts and frames, finite times and points), names hold no control
// characters (a check's detail may) and a recording is "recordings/<plain file name>".
AttemptResult FromJsonLine(const std::string& line, const std::string& where);
// Every attempt of a file, read as a content file (a regular file within kMaxAttemptsFileBytes);
// errors name the file and line.
std::vector<AttemptResult> ReadAttempts(const std::string& file);
// "won", "lost", "stalemate", "timeout" or "error".
bool IsAttemptResult(const std::string& result);

// The canonical order of attempts: level, then player, then seed.
bool AttemptBefore(const AttemptResult& a, const AttemptResult& b);

}  // namespace lab
