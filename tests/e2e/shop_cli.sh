#!/bin/sh
# The shop by pointer script on a fresh data directory: three levels won, the shop opened from the
# coin counter, a skin bought and worn; the store and the analytics file say so.
#   shop_cli.sh SKYHAND SCRIPT
set -eu
skyhand=$1
script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "shop_cli: $*" >&2; exit 1; }
stored() { sqlite3 "$dir/prefs.sqlite3" "SELECT value FROM prefs WHERE key = '$1'"; }

"$skyhand" --headless --levels 3 --pointer-script "$script" --data-dir "$dir" >"$dir/out" 2>"$dir/err" \
  || { cat "$dir/err" >&2; fail "the run exited with $?"; }
[ "$(grep -c '^level [123] .* won ' "$dir/out")" -eq 3 ] || { cat "$dir/out" >&2; fail "levels 1-3 were not all won"; }
[ "$(stored UnlockedSkins)" = ",Paladin" ] || fail "unlocked skins: '$(stored UnlockedSkins)', expected ',Paladin'"
[ "$(stored CurrentSkin)" = Paladin ] || fail "worn skin: '$(stored CurrentSkin)'"
# Three first clears paid, the Paladin's 80 coins spent once.
[ "$(stored Coins)" -ge 0 ] && [ "$(stored Coins)" -lt 80 ] || fail "coins left: $(stored Coins)"
[ "$(grep -c '"event":"skin_unlock"' "$dir/analytics.jsonl")" -eq 1 ] || fail "expected one skin_unlock event"
grep -qF '"params":[["skin_type","fullbody"],["skin_name","Paladin"],["unlock_type","coins"]]' "$dir/analytics.jsonl" \
  || fail "skin_unlock does not carry its map: $(grep skin_unlock "$dir/analytics.jsonl")"
echo "shop_cli: ok"
