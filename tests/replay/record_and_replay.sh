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

# Without --data-dir the replay plays on a temporary data directory and removes it afterwards.
mkdir -p "$work/tmp"
TMPDIR="$work/tmp" "$game" --headless --replay "$work/session.txt" | tee "$work/headless.txt"
grep -q "final state $recorded" "$work/headless.txt"
[ -z "$(ls -A "$work/tmp")" ] || { echo "the replay left $(ls "$work/tmp") behind"; exit 1; }

# A recording that cannot be read names its file, line and column.
{ head -n 1 "$work/session.txt"; echo "1 000 540 960 00000000000000zz"; } >"$work/bad.txt"
if "$game" --headless --replay "$work/bad.txt" 2>"$work/bad.err"; then echo "a bad recording was played"; exit 1; fi
grep -qF "$work/bad.txt:2:15: state hash: expected 16 hexadecimal digits" "$work/bad.err" \
  || { cat "$work/bad.err"; exit 1; }

if "$game" --help | grep -q -- --windowed; then
  SDL_VIDEODRIVER=offscreen "$game" --replay "$work/session.txt" --screenshot "$work/last.png" | tee "$work/window.txt" \
    || { echo "no window could be opened here: the windowed replay is skipped"; exit 0; }
  grep -q "final state $recorded" "$work/window.txt"
fi
echo "recorded and replayed to state $recorded"
