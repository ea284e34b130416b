#!/usr/bin/env bash
# Renders the game's icon (packaging/skyhand.png, 256 x 256) with the game itself: the first frames
# of level 2, drawn offscreen, cut down to the heroes facing the enemies with ImageMagick.
#   tools/content/make_icon.sh [SKYHAND] [OUT]
set -euo pipefail
game=${1:-build/release/app/skyhand}
out=${2:-packaging/skyhand.png}
command -v convert >/dev/null || { echo "make_icon: needs ImageMagick (apt-get install imagemagick)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_VIDEODRIVER=offscreen "$game" --data-dir "$work" --start-level 2 --frames 60 --size 512x512 \
  --screenshot "$work/frame.png" >/dev/null
# +repage drops the crop's offset from the PNG; -strip keeps the file the same from run to run.
convert "$work/frame.png" -crop 256x256+136+128 +repage -strip "$out"
echo "$out"
