#!/bin/sh
# `skyhand --size WxH` opens a window of that size (its screenshot has those pixels), and a size
# that is not WxH is refused with exit status 2 and a message naming the option.
set -eu
skyhand=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "window_size_cli: $*" >&2; exit 1; }
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER=dummy

if "$skyhand" --size banana --data-dir "$dir" >"$dir/out" 2>"$dir/err"; then
  fail "--size banana was accepted"
else
  status=$?
fi
[ "$status" -eq 2 ] || fail "--size banana exited with $status, expected 2"
grep -q -- "--size" "$dir/err" || fail "no message about --size: $(cat "$dir/err")"

"$skyhand" --size 720x1280 --data-dir "$dir" --screenshot "$dir/shot.png" --frames 3 2>"$dir/err" ||
  fail "--size 720x1280 failed: $(cat "$dir/err")"
# A PNG's IHDR holds the width and height as big-endian 32-bit numbers at bytes 16 to 23.
size=$(od -An -tu1 -j16 -N8 "$dir/shot.png" | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 2 208 0 0 5 0" ] || fail "screenshot is not 720x1280 (IHDR bytes: $size)"
