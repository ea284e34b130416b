#!/usr/bin/env bash
# Regenerates the committed play-lab report from the repository: builds the game, plays the whole
# catalogue with every player model, and writes
#   docs/lab/report.html    the report (it names no folder of this machine)
#   docs/lab/sample.jsonl   a sample of its attempt lines (seed 7 of greedy and human-casual), which
#                           the test lab.CommittedReportReproduces plays again and compares
#   docs/levels.md          the catalogue's figures, between its "lab figures" markers
#
#   tools/lab/make_report.sh [-j JOBS] [--seeds N] [LEVELS...]
#
# JOBS: lab workers (default 4: the lab is CPU-heavy); N: seeds per level and model (default 200).
# Run from a clean checkout on the commit whose catalogue the report should show.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup/common.sh

jobs=4
seeds=200
levels=()
while [ $# -gt 0 ]; do
  case "$1" in
    -j|--jobs) jobs=${2:?}; shift ;;
    --seeds) seeds=${2:?}; shift ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) levels+=("$1") ;;
  esac
  shift
done

skyhand_install_packages
cmake --preset release >/dev/null
cmake --build --preset release --target skyhand -j "$SKYHAND_JOBS"

out=build/lab-report
players=wait,random,greedy,human-novice,human-casual,human-skilled
status=0
build/release/app/skyhand lab "${levels[@]}" --seeds "$seeds" --jobs "$jobs" --players "$players" \
  --out "$out" || status=$?
[ "$status" -le 1 ] || exit "$status"

cp "$out/report.html" docs/lab/report.html
grep -E '"player":"(greedy|human-casual)","seed":7,' "$out/attempts.jsonl" > docs/lab/sample.jsonl || true
# The figures go between the markers; everything else of docs/levels.md stays as it is.
awk -v figures="$out/figures.md" '
  /<!-- lab figures: begin/ { print; while ((getline line < figures) > 0) print line; skipping = 1; next }
  /<!-- lab figures: end/ { skipping = 0 }
  !skipping { print }
' docs/levels.md > docs/levels.md.part
mv docs/levels.md.part docs/levels.md
skyhand_log "wrote docs/lab/report.html, docs/lab/sample.jsonl and the figures of docs/levels.md"
exit "$status"
