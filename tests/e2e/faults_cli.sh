#!/bin/sh
# Faults that stop a level end the headless run with exit 1 and one line naming what failed;
# nothing is shown as won, stored or reported for them.
#   faults_cli.sh SKYHAND ASSETS
set -eu
skyhand=$1
assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "faults_cli: $*" >&2; exit 1; }

# run NAME ARGS...: the game in the background of a timeout, its exit code in $rc.
run() {
  name=$1; shift
  rc=0
  timeout 120 "$skyhand" "$@" >"$dir/$name.out" 2>"$dir/$name.err" || rc=$?
  [ "$rc" -ne 124 ] || fail "$name: still running after 120 s"
}
expect_failure() {
  name=$1 message=$2
  [ "$rc" -eq 1 ] || { cat "$dir/$name.err" >&2; fail "$name: exit $rc, expected 1"; }
  grep -qF -- "$message" "$dir/$name.err" || { cat "$dir/$name.err" >&2; fail "$name: no '$message' on stderr"; }
  [ "$(wc -l <"$dir/$name.err")" -eq 1 ] || { cat "$dir/$name.err" >&2; fail "$name: expected one line on stderr"; }
  [ ! -s "$dir/$name.out" ] || { cat "$dir/$name.out" >&2; fail "$name: a result was printed"; }
}
stored_level() { sqlite3 "$1/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'Level'"; }

# A save that fails at a win: the store refuses every write of "Level".
data=$dir/refusing
mkdir -p "$data"
run setup --headless --frames 1 --data-dir "$data" --assets "$assets"
sqlite3 "$data/prefs.sqlite3" \
  "CREATE TRIGGER refuse_insert BEFORE INSERT ON prefs WHEN NEW.key = 'Level' BEGIN SELECT RAISE(ABORT, 'disk full'); END;
   CREATE TRIGGER refuse_update BEFORE UPDATE ON prefs WHEN NEW.key = 'Level' BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
run refused --headless --levels 1 --data-dir "$data" --assets "$assets"
expect_failure refused "the win of level 1 could not be saved"
grep -qF "disk full" "$dir/refused.err" || fail "refused: the store's own reason is not given"
[ -z "$(stored_level "$data")" ] || fail "refused: a level was stored"
! grep -q level_finish "$data/analytics.jsonl" || fail "refused: a finish was reported"
grep -qF "the win of level 1 could not be saved:" "$data/skyhand.log" || fail "refused: not in the log"

# A save that fails once at a win is tried again, and the win stands.
data=$dir/refusing-once
mkdir -p "$data"
run setup --headless --frames 1 --data-dir "$data" --assets "$assets"
sqlite3 "$data/prefs.sqlite3" \
  "CREATE TRIGGER refuse_once BEFORE INSERT ON prefs
   WHEN NEW.key = 'Level' AND NOT EXISTS (SELECT 1 FROM prefs WHERE key = 'refused')
   BEGIN INSERT INTO prefs VALUES ('refused', 1); SELECT RAISE(FAIL, 'busy'); END;"
run once --headless --levels 1 --data-dir "$data" --assets "$assets"
[ "$rc" -eq 0 ] || { cat "$dir/once.err" >&2; fail "refused once: exit $rc"; }
grep -q '^level 1 .* won ' "$dir/once.out" || fail "refused once: the win is not shown"
[ "$(stored_level "$data")" = 2 ] || fail "refused once: level $(stored_level "$data") stored, expected 2"
grep -qF "trying once more: " "$data/skyhand.log" || fail "refused once: the retry is not in the log"

# A level whose scene, template or material does not load: one line with file, line and column.
for broken in Scenes/Level_1.skene Templates/HeroSword.skene Materials/Hero.mat; do
  copy=$dir/assets-$(basename "$broken")
  cp -R "$assets" "$copy"
  printf '{ "objects": [ { "id": 3 } ] }\n' >"$copy/$broken"
  data=$dir/data-$(basename "$broken")
  mkdir -p "$data"
  run broken --headless --levels 1 --data-dir "$data" --assets "$copy"
  expect_failure broken "level 1 cannot be loaded: $copy/$broken:1:"
  [ -z "$(stored_level "$data")" ] || fail "$broken: progress changed"
  [ ! -s "$data/analytics.jsonl" ] || fail "$broken: analytics reported $(cat "$data/analytics.jsonl")"
done
# In a window the same fault opens the error panel (Retry, Quit) over a game that stands still;
# a run of N frames then ends with exit 1 and the same one line.
if "$skyhand" --help | grep -q -- --windowed; then
  data=$dir/window
  mkdir -p "$data"
  rc=0
  SDL_VIDEODRIVER=offscreen timeout 120 "$skyhand" --frames 20 --screenshot "$dir/panel.png" --data-dir "$data" \
    --assets "$copy" >"$dir/window.out" 2>"$dir/window.err" || rc=$?
  if [ "$rc" -eq 1 ] && [ -f "$dir/panel.png" ]; then
    expect_failure window "level 1 cannot be loaded: $copy/Materials/Hero.mat:1:"
    [ ! -s "$data/analytics.jsonl" ] || fail "window: analytics reported"
  elif ! [ -f "$dir/panel.png" ]; then
    echo "faults_cli: no window could be opened here; the window case is skipped"
  else
    cat "$dir/window.err" >&2; fail "window: exit $rc, expected 1"
  fi
fi

# A pointer script's action timed after its level's result belongs to no level: dropped, no error
# (it would act on the next level while it loads, where there is no camera to aim through).
data=$dir/late-action
mkdir -p "$data"
printf '10.74 move-world 0 0 -10\n' >"$dir/late.script"
run late --headless --levels 2 --start-level 6 --pointer-script "$dir/late.script" --data-dir "$data" \
  --assets "$assets"
[ "$rc" -eq 0 ] || { cat "$dir/late.err" >&2; fail "late action: exit $rc"; }
[ "$(grep -c '^level 6 ' "$dir/late.out")" -eq 2 ] || fail "late action: expected two attempts at level 6"

# A FIFO where the log is kept would block the game: refused with one line naming it, at once.
data=$dir/fifo
mkdir -p "$data"
mkfifo "$data/skyhand.log"
run fifo --headless --levels 1 --data-dir "$data" --assets "$assets"
expect_failure fifo "'skyhand.log' is a FIFO, not a regular file"
[ ! -e "$data/prefs.sqlite3" ] || fail "fifo: the store was opened anyway"

echo "faults_cli: ok"
