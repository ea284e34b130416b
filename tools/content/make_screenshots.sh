#!/usr/bin/env bash
# Renders the README's screenshots from a scripted play of real levels:
#   tools/content/make_screenshots.sh [SKYHAND] [OUTDIR]
# Each level is played headless with its pointer script while recording; the recording is then
# cut at a chosen frame and replayed offscreen with --screenshot, so each picture shows exactly
# that frame of that game.
set -euo pipefail
game=${1:-build/release/app/skyhand}
out=${2:-docs/screenshots}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

record() {  # record LEVEL NAME
  mkdir -p "$work/$2"
  "$game" --headless --levels 1 --start-level "$1" --data-dir "$work/$2" \
    --pointer-script "tests/e2e/scripts/Level_$1.pointer" --record "$work/$2.session" >/dev/null
}

shoot() {  # shoot NAME FRAME PICTURE [OPTION...]
  head -n $(($2 + 1)) "$work/$1.session" >"$work/$1-$2.session"
  SDL_VIDEODRIVER=offscreen "$game" --replay "$work/$1-$2.session" --screenshot "$out/$3" "${@:4}" >/dev/null
  echo "$out/$3"
}

frame_of() {  # frame_of NAME HELD-PATTERN NTH: the frame number of the NTH line whose flags match
  awk -v pat="$2" -v nth="$3" 'NR > 1 && $2 ~ pat { if (++n == nth) { print $1; exit } }' "$work/$1.session"
}

record 1 first
record 4 archers
record 5 hostage
record 6 carry
record 3 bombs
shoot first 40 level-start.png
shoot archers 250 battle.png
shoot archers 250 pause-menu.png --pause-menu
shoot hostage 60 hostage.png
# Level 6 opens by carrying its swordsman to the hostage: a few frames after the press the hero is
# eased up, over its shadow and the aim ring.
carry=$(frame_of carry '^1' 12)
shoot carry "$carry" carrying.png
# Level 3's bomber blows up at frame 132 of its scripted play; a sixth of a second later the
# flash and the ring are at their fullest. (Chosen by looking: if the level, its script or the
# units' behaviour change, find the new frame.)
shoot bombs 142 explosion.png
last=$(($(wc -l <"$work/first.session") - 3))
shoot first "$last" result.png
