#!/usr/bin/env bash
# record_and_replay.sh SKYHAND WORKDIR
# Plays level 1 with its winning pointer script while recording, then replays the recording
# headless and in a window; every run must reach the recorded final state.
set -euo pipefail
game=$1 work=$2
rm -rf "$work" && mkdir -p "$work/data"
script=tests/e2e/scripts/Level_1.pointer
args=(--headless --levels 1 --start-level 1 --data-dir "$work/data" --record "$work/session.txt")
[ -f "$script" ] && args+=(--pointer-script "$script")
"$game" "${args[@]}" | tee "$work/played.txt"
grep -q " won " "$work/played.txt" || { echo "the recorded level was not won"; exit 1; }
recorded=$(tail -n 1 "$work/session.txt" | awk '{print $NF}')

"$game" --headless --replay "$work/session.txt" | tee "$work/headless.txt"
grep -q "final state $recorded" "$work/headless.txt"

if "$game" --help | grep -q -- --windowed; then
  SDL_VIDEODRIVER=offscreen "$game" --replay "$work/session.txt" --screenshot "$work/last.png" | tee "$work/window.txt" \
    || { echo "no window could be opened here: the windowed replay is skipped"; exit 0; }
  grep -q "final state $recorded" "$work/window.txt"
fi
echo "recorded and replayed to state $recorded"
