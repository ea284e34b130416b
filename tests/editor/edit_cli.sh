#!/bin/sh
# The level editor end to end: a level made from nothing by a script is saved, passes validate,
# and is won in the game by a pointer script; an unchanged level saved changes no file; units
# selected together move, turn and go as one change each; a command
# that cannot be done names its line and column and the save before it stays.
#   edit_cli.sh SKYHAND ASSETS FIXTURES
set -eu
skyhand=$1
assets=$2
fixtures=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "edit_cli: $*" >&2; exit 1; }
cp -R "$assets" "$dir/assets"
cp -R "$assets" "$dir/shipped"

"$skyhand" edit --assets "$dir/assets" --script "$fixtures/make.edit" >"$dir/out" 2>"$dir/err" ||
  { cat "$dir/err" >&2; fail "the script did not run"; }
grep -q "check: 0 faults" "$dir/out" || fail "the new level has faults: $(cat "$dir/out")"
grep -q "saved level 21" "$dir/out" || fail "not saved as level 21: $(cat "$dir/out")"
grep -q Bomber "$dir/assets/Scenes/Level_21.skene" && fail "the undone bomber was saved"
"$skyhand" validate --assets "$dir/assets" >"$dir/out" 2>"$dir/err" || { cat "$dir/err" >&2; fail "the new level does not validate"; }
"$skyhand" --assets "$dir/assets" --headless --levels 1 --start-level 21 --data-dir "$dir/data" \
  --pointer-script "$fixtures/win.pointer" >"$dir/out" 2>"$dir/err" || { cat "$dir/err" >&2; fail "the new level did not play"; }
grep -q "level 21 .* won" "$dir/out" || fail "the new level was not won: $(cat "$dir/out")"

# Saved unchanged: not a byte of any level or of the catalogue moves.
rm -rf "$dir/assets" && cp -R "$dir/shipped" "$dir/assets"
printf 'save\n' >"$dir/save.edit"
for level in 1 8 20; do
  "$skyhand" edit "$level" --assets "$dir/assets" --script "$dir/save.edit" >/dev/null || fail "level $level did not save"
done
diff -r "$dir/shipped" "$dir/assets" >&2 || fail "an unchanged save changed files"

# The selection: moved, turned and deleted as one change each; undone, the save changes nothing;
# kept, only the lines of the units changed differ, and the level still validates.
"$skyhand" edit 4 --assets "$dir/assets" --script "$fixtures/group.edit" >"$dir/out" 2>"$dir/err" ||
  { cat "$dir/err" >&2; fail "the group script did not run"; }
grep -q "selected herosword_1 herosword_2 heroarcher_1" "$dir/out" || fail "the box picked: $(cat "$dir/out")"
diff -r "$dir/shipped" "$dir/assets" >&2 || fail "undoing the group changes did not restore the files"
"$skyhand" edit 4 --assets "$dir/assets" --script "$fixtures/group_kept.edit" >"$dir/out" 2>"$dir/err" ||
  { cat "$dir/err" >&2; fail "the kept group script did not run"; }
grep -q "check: 0 faults" "$dir/out" || fail "the turned heroes have faults: $(cat "$dir/out")"
changed=$(diff "$dir/shipped/Scenes/Level_4.skene" "$dir/assets/Scenes/Level_4.skene" | grep -c '^[<>]' || true)
[ "$changed" -eq 8 ] || { diff "$dir/shipped/Scenes/Level_4.skene" "$dir/assets/Scenes/Level_4.skene" >&2; fail "expected 3 lines changed and 2 gone, got $changed diff lines"; }
"$skyhand" validate --assets "$dir/assets" >"$dir/out" 2>"$dir/err" || { cat "$dir/err" >&2; fail "the group-edited level does not validate"; }

# A command that cannot be done: its line and column, exit 1, the earlier save kept.
rc=0
"$skyhand" edit 2 --assets "$dir/assets" --script "$fixtures/bad.edit" >"$dir/out" 2>"$dir/err" || rc=$?
[ "$rc" -eq 1 ] || fail "a bad command exited $rc"
grep -q "bad.edit:3:6: no unit 'herosword_9' in the level" "$dir/err" || fail "unexpected error: $(cat "$dir/err")"
grep -q '"herosword_2"' "$dir/assets/Scenes/Level_2.skene" || fail "the save before the bad command was lost"
echo "edit_cli: ok"
