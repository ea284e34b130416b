#!/bin/sh
# The committed report reproduces: the sample of its attempt lines (docs/lab/sample.jsonl) plays
# again to the same lines, a sample of the figures of docs/levels.md (levels 1 and 2 of the
# novice, over all the seeds) comes out the same, and the report names no folder of the machine
# it was made on.
#   committed_report.sh SKYHAND SEEDS   (run from the repository root; SEEDS as the report was made)
set -eu
skyhand=$1
seeds=$2
sample=docs/lab/sample.jsonl
report=docs/lab/report.html
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if grep -E -o '(/home/|/root/|/tmp/|/work/|/var/|/build/)[^ "<]*' "$report" | head -5 | grep .; then
  echo "FAIL: $report names folders of the machine it was made on (above)" >&2
  exit 1
fi
[ -s "$sample" ] || { echo "FAIL: $sample is empty" >&2; exit 1; }
levels=$(sed -n 's/^{"level":\([0-9]*\),.*/\1/p' "$sample" | sort -un | tr '\n' ' ')
# shellcheck disable=SC2086
"$skyhand" lab $levels --players greedy,human-casual --seed 7 --jobs 4 --out "$out/lines" >/dev/null 2>&1 || true
failed=0
while IFS= read -r line; do
  if ! grep -qxF "$line" "$out/lines/attempts.jsonl"; then
    key=$(printf '%s' "$line" | sed 's/^\({"level":[0-9]*,"name":"[^"]*","player":"[^"]*",\).*/\1/')
    echo "FAIL: a committed line plays otherwise now" >&2
    echo "  committed: $line" >&2
    echo "  now:       $(grep -F "$key" "$out/lines/attempts.jsonl" || echo none)" >&2
    failed=1
  fi
done < "$sample"

# The cell of the figures table in file $1 for level $2 and column $3.
cell() {
  awk -v level="$2" -v column="$3" -F '|' '
    /^\| level \|/ { for (i = 2; i < NF; i++) { h = $i; gsub(/^ +| +$/, "", h); if (h == column) col = i } }
    col && $2 ~ (" " level " ") { v = $col; gsub(/^ +| +$/, "", v); print v; exit }
  ' "$1"
}
"$skyhand" lab 1 2 --players human-novice --seeds "$seeds" --jobs 4 --out "$out/figures" >/dev/null 2>&1 || true
for level in Level_1 Level_2; do
  now=$(cell "$out/figures/figures.md" "$level" human-novice)
  doc=$(cell docs/levels.md "$level" human-novice)
  if [ -z "$doc" ] || [ "$now" != "$doc" ]; then
    echo "FAIL: docs/levels.md says $level human-novice '$doc', a run of $seeds seeds gives '$now'" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "the report names no machine folder; $(wc -l < "$sample") sample lines and the sampled figures play again the same"
