#!/bin/sh
# The level editor's window under a virtual display, worked with real mouse and key events: a box
# dragged over free ground round level 4's three heroes picks them, Delete removes them all, Ctrl+S
# saves that; one Ctrl+Z brings all three back (they went as one change), Ctrl+S saves again.
#   edit_window_select.sh SKYHAND ASSETS
set -eu
skyhand=$1
assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "edit_window_select: $*" >&2; exit 1; }
cp -R "$assets" "$dir/assets"
cat >"$dir/session.sh" <<SESSION
#!/bin/sh
set -eu
"$skyhand" edit 4 --lab-jobs 0 --assets "$dir/assets" >"$dir/out" 2>"$dir/err" &
editor=\$!
window=\$(timeout 30 xdotool search --sync --name "Skyhand level editor" | head -n 1)
sleep 2
# From the sand left of and above the heroes to below and right of them, slowly, as a hand drags.
xdotool mousemove --window "\$window" 100 690
sleep 0.4
xdotool mousedown 1
sleep 0.2
xdotool mousemove --window "\$window" 300 800
sleep 0.2
xdotool mousemove --window "\$window" 450 900
sleep 0.4
xdotool mouseup 1
sleep 0.5
# Keys held for a few frames (a press inside one frame is no press); Ctrl+S again until the
# save shows (a key lost to a busy frame is tried once more).
press() { xdotool windowfocus --sync "\$window" keydown "\$1" sleep 0.3 keyup "\$1"; sleep 0.3; }
save_until() {
  for _ in 1 2 3; do
    press ctrl+s
    for _ in \$(seq 1 25); do
      if eval "\$1"; then return 0; fi
      sleep 0.2
    done
  done
}
level="$dir/assets/Scenes/Level_4.skene"
press Delete
save_until '! grep -q "\\"hero" "\$level"'
cp "\$level" "$dir/deleted.skene"
press ctrl+z
save_until 'grep -q "\\"herosword_1" "\$level"'
kill "\$editor"
wait "\$editor" || true
SESSION
xvfb-run -a -s '-screen 0 1080x1920x24' sh "$dir/session.sh" || fail "the session failed: $(cat "$dir/err" 2>/dev/null)"
# Deleted, the three heroes' lines went and nothing else changed; one undo brought all three back.
diff "$assets/Scenes/Level_4.skene" "$dir/deleted.skene" >"$dir/diff" || true
[ "$(grep -c '^<' "$dir/diff")" -eq 3 ] && [ "$(grep -c '^>' "$dir/diff")" -eq 0 ] ||
  fail "expected the three heroes' lines gone: $(cat "$dir/diff" "$dir/out" "$dir/err")"
cmp -s "$assets/Scenes/Level_4.skene" "$dir/assets/Scenes/Level_4.skene" ||
  fail "one undo did not bring the three back: $(diff "$assets/Scenes/Level_4.skene" "$dir/assets/Scenes/Level_4.skene")"
echo "edit_window_select: ok"
