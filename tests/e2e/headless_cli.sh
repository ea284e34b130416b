#!/bin/sh
# `skyhand --headless --levels 3` on a fresh data directory prints a line per attempt and exits
# cleanly; run again, it carries on from the stored progress.
set -eu
skyhand=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "headless_cli: $*" >&2; exit 1; }

first=$("$skyhand" --headless --levels 3 --data-dir "$dir" 2>/dev/null) || fail "first run exited with $?"
printf '%s\n' "$first"
[ "$(printf '%s\n' "$first" | wc -l)" -eq 3 ] || fail "first run: expected 3 lines"
printf '%s\n' "$first" | head -n 1 | grep -q '^level 1 ' || fail "first run did not start at level 1"

# The waiting player wins the first three levels, so the next run starts at level 4.
second=$("$skyhand" --headless --levels 3 --data-dir "$dir" 2>/dev/null) || fail "second run exited with $?"
printf '%s\n' "$second"
[ "$(printf '%s\n' "$second" | wc -l)" -eq 3 ] || fail "second run: expected 3 lines"
printf '%s\n' "$second" | head -n 1 | grep -q '^level 4 ' || fail "second run did not carry on at level 4"

# SIGTERM and SIGHUP stop a run at the next frame: the attempt under way is reported (as stopped
# when it had no result yet; FlowTest pins that case), the exit status is the shell's 128 + the
# signal, and the stored progress is intact afterwards.
for signal in TERM:143 HUP:129; do
  name=${signal%%:*} status=${signal#*:}
  : >"$dir/stopped.out"
  "$skyhand" --headless --levels 100000 --data-dir "$dir" >"$dir/stopped.out" 2>"$dir/stopped.err" &
  pid=$!
  # Stopped mid-run once a few attempts are reported.
  tries=0
  while [ "$(wc -l <"$dir/stopped.out")" -lt 2 ] && [ $tries -lt 600 ]; do sleep 0.1; tries=$((tries + 1)); done
  kill -"$name" "$pid"
  code=0
  wait "$pid" || code=$?
  [ "$code" -eq "$status" ] || { cat "$dir/stopped.err" >&2; fail "SIG$name: exited with $code, not $status"; }
  tail -n 1 "$dir/stopped.out" | grep -Eq '^level [0-9]+ .* (stopped|won|lost|timeout) ' \
    || fail "SIG$name: the last line is not an attempt's"
done
"$skyhand" --headless --levels 1 --data-dir "$dir" >/dev/null 2>&1 || fail "the store was not left readable"
grep -q -- '---- skyhand .* started' "$dir/skyhand.log" || fail "the log does not mark where a run starts"
