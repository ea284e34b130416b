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
