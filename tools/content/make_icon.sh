#!/usr/bin/env bash
# Renders the game's icon (packaging/skyhand.png, 256 x 256) with the game itself: the first frames
# of level 2, drawn offscreen, cut down to the heroes facing the enemies.
#   tools/content/make_icon.sh [SKYHAND] [OUT]
set -euo pipefail
game=${1:-build/release/app/skyhand}
out=${2:-packaging/skyhand.png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_VIDEODRIVER=offscreen "$game" --data-dir "$work" --start-level 2 --frames 60 --size 512x512 \
  --screenshot "$work/frame.png" >/dev/null
python3 "$(dirname "$0")/crop_png.py" "$work/frame.png" "$out" 136 128 256
echo "$out"
