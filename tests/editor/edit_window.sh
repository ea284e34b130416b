#!/bin/sh
# The level editor's window under a virtual display, worked with real mouse and key events: a
# click on free ground places the palette's unit (a swordsman), Ctrl+S saves it into the level;
# F5 hands the window to the game on the level, F5 again brings the editor back with how the try
# went. The lab panel is left out (--lab-jobs 0): its workers would load the machine the real
# input needs; its model is tested headless (LevelLabTest.cpp).
#   edit_window.sh SKYHAND ASSETS
set -eu
skyhand=$1
assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "edit_window: $*" >&2; exit 1; }
cp -R "$assets" "$dir/assets"
cat >"$dir/session.sh" <<SESSION
#!/bin/sh
set -eu
"$skyhand" edit 4 --lab-jobs 0 --assets "$dir/assets" >"$dir/out" 2>"$dir/err" &
editor=\$!
window=\$(timeout 30 xdotool search --sync --name "Skyhand level editor" | head -n 1)
# Let the window draw its first frames (a loaded machine takes its time).
sleep 2
# Below the panel, on the sand between the heroes' row and the enemies: the pointer arrives, then
# is pressed and let go a few frames later, as a hand does (a press and release inside one frame
# is no press).
xdotool mousemove --window "\$window" 270 700
sleep 0.4
xdotool mousedown 1 sleep 0.15 mouseup 1
sleep 0.5
# A key held for a few frames, again until what it does shows in FILE (a key lost to a busy
# frame is tried once more; the placement is not repeated).
press_until() {
  for _ in 1 2 3; do
    xdotool windowfocus --sync "\$window" keydown "\$1" sleep 0.3 keyup "\$1"
    for _ in \$(seq 1 25); do
      grep -q "\$2" "\$3" && return 0
      sleep 0.2
    done
  done
}
press_until ctrl+s '"herosword_3"' "$dir/assets/Scenes/Level_4.skene"
# F5 plays the level in this window; once the level has started, F5 again comes back.
press_until F5 'playing level 4' "$dir/out"
sleep 3
press_until F5 'tried Level 4' "$dir/out"
kill "\$editor"
wait "\$editor" || true
SESSION
xvfb-run -a -s '-screen 0 1080x1920x24' sh "$dir/session.sh" || fail "the session failed: $(cat "$dir/err" 2>/dev/null)"
grep -q '"herosword_3"' "$dir/assets/Scenes/Level_4.skene" ||
  fail "no unit placed and saved: $(cat "$dir/out" "$dir/err")"
# Only the new unit's line is new.
[ "$(diff "$assets/Scenes/Level_4.skene" "$dir/assets/Scenes/Level_4.skene" | grep -c '^>')" -le 2 ] ||
  fail "the save changed more than the new unit"
# The try ran the level's own game: it was stopped after the level had started.
grep -q 'playing level 4 in this window' "$dir/out" || fail "F5 did not play the level: $(cat "$dir/out" "$dir/err")"
grep -Eq 'tried Level 4: stopped after [0-9.]*[1-9][0-9.]* s, [0-9]+ heroes? left' "$dir/out" ||
  fail "the editor did not come back from the try with its outcome: $(cat "$dir/out" "$dir/err")"
echo "edit_window: ok"
