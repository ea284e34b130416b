#!/usr/bin/env bash
# Measures the benchmarks and writes their tables into docs/benchmarks.md.
#   tools/bench/make_benchmarks_doc.sh                     build, run every program, write the doc
#   tools/bench/make_benchmarks_doc.sh --only PROGRAM ...  only these programs (repeatable); the
#                                                          other tables stay as they are
#   tools/bench/make_benchmarks_doc.sh --render-only       write the doc from the last results
#   tools/bench/make_benchmarks_doc.sh --list              the programs and their tables
# The programs are built in Release (-O3, no desktop backend) in build/bench; their JSON results
# and how the machine stood while each ran are kept in build/bench/results. Only the parts of the
# doc between "<!-- generated: begin NAME -->" and "<!-- generated: end NAME -->" change; what
# the tables are is in tools/bench/tables.json. Measure on a quiet machine where you can: each
# table's caption gives the load average before and after its program ran.
set -euo pipefail
cd "$(dirname "$0")/../.."

tables=tools/bench/tables.json
build_dir=${SKYHAND_BENCH_BUILD_DIR:-build/bench}
results=$build_dir/results
only=()
render_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --only) [ $# -gt 1 ] || { echo "make_benchmarks_doc: --only needs a program" >&2; exit 2; }
            only+=("$2"); shift ;;
    --render-only) render_only=1 ;;
    --list) python3 -c 'import json,sys
s = json.load(open(sys.argv[1]))
for name, p in s["programs"].items():
    print(name + ": " + ", ".join(t for t, d in s["tables"].items() if d["program"] == name))' "$tables"
            exit 0 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) echo "make_benchmarks_doc: unknown option '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done

if [ "$render_only" = 0 ]; then
  only_args=()
  targets=()
  for p in "${only[@]}"; do only_args+=(--only "$p"); done
  mapfile -t targets < <(python3 -c 'import json,sys
s = json.load(open(sys.argv[1]))
only = sys.argv[2:]
for name, p in s["programs"].items():
    if not only or name in only:
        print(p["target"])' "$tables" "${only[@]}")
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYHAND_DESKTOP=OFF \
    -DSKYHAND_BUILD_TESTS=OFF -DSKYHAND_FUZZ=OFF >/dev/null
  cmake --build "$build_dir" --target "${targets[@]}" -j "${SKYHAND_JOBS:-$(nproc)}"
  python3 tools/bench/bench_doc.py run --tables "$tables" --bin-dir "$build_dir" --results "$results" \
    --build "CMake Release (-O3), $(g++ -dumpfullversion 2>/dev/null | sed 's/^/g++ /')" "${only_args[@]}"
fi
python3 tools/bench/bench_doc.py render --tables "$tables" --results "$results" --doc docs/benchmarks.md \
  --catalogue assets/Resources/Levels.asset
echo "make_benchmarks_doc: docs/benchmarks.md written from $results" >&2
