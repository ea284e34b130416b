#!/usr/bin/env python3
"""Runs the benchmark programs and writes their figures into docs/benchmarks.md.

    bench_doc.py run    --tables FILE --bin-dir DIR --results DIR [--only PROGRAM ...]
    bench_doc.py render --tables FILE --results DIR --doc FILE [--catalogue FILE]

`run` starts each program of the tables file with Google Benchmark's JSON output and keeps, beside its
results, how the machine stood (processors, load average before and after, the commit).
`render` rewrites only what lies between the doc's markers

    <!-- generated: begin NAME -->
    ... (this part is replaced) ...
    <!-- generated: end NAME -->

with the table NAME of the tables file, made from the results of its program; everything outside the
markers is hand-written and stays as it is. A table whose program has no results in the folder is
left as it stands, so one program can be measured again without touching the others.

The tables file (tools/bench/tables.json) names the programs (build target, path under the build
folder, arguments) and the tables. A table takes the runs of one benchmark (`benchmark`, the
name before the first '/') or of several in turn (`benchmarks`), one row per benchmark and
distinct value of its `key` arguments, in the order the program ran them. A column is one of
    {"title": T, "name": true, "names": {...}}   the row's benchmark, optionally named
    {"title": T, "level": ARG}          the level of the catalogue that ARG numbers, with its scene
                                        and location ("8: Level_8 on Location_3")
    {"title": T, "arg": ARG, "names": {"1": "...", ...}}   an argument, optionally named
    {"title": T, "field": F}            a run's field: real_time, cpu_time, or a counter
    {"title": T, "ratio": [A, B]}       A / B, each given as a field column's own keys
with optional "benchmark" (another benchmark with the same key arguments, as BM_FightBare
beside BM_FightFrame), "where" ({ARG: value} picking among runs of one key), "unit" (ns, us, ms,
s: times are converted to it and shown with it; a counter that is a time says its own unit in
"counter_unit", as an inverted rate's seconds), "digits" (decimals; default: three significant
figures) and "suffix". Arguments are named as the program names them ("level:8"); unnamed ones
by position from 0. Of repeated runs the median is shown.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import time

BEGIN = re.compile(r"^<!-- generated: begin ([A-Za-z0-9_-]+) -->$")
END = "<!-- generated: end {} -->"
TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
UNIT_TEXT = {"ns": "ns", "us": "µs", "ms": "ms", "s": "s"}
MISSING = "—"


class DocError(Exception):
    """A problem with the tables file, the results or the doc, named by file and what was wrong."""


# --- reading the runs ----------------------------------------------------------------------------


def parse_name(run_name):
    """'BM_LevelStart/level:8/cold:0' -> ('BM_LevelStart', {'level': '8', 'cold': '0'});
    unnamed arguments are keyed by position ('BM_FightFrame/200' -> {'0': '200'})."""
    parts = run_name.split("/")
    args = {}
    for index, part in enumerate(parts[1:]):
        if ":" in part:
            key, value = part.split(":", 1)
            args[key] = value
        else:
            args[str(index)] = part
    return parts[0], args


def pick_runs(benchmarks):
    """One run per run_name: the median of repetitions when there is one, else the last run."""
    chosen = {}
    order = []
    for b in benchmarks:
        if b.get("error_occurred"):
            continue
        run_name = b.get("run_name", b["name"])
        is_median = b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median"
        is_iteration = b.get("run_type", "iteration") == "iteration"
        if not (is_median or is_iteration):
            continue
        if run_name not in chosen:
            order.append(run_name)
        if is_median or run_name not in chosen or not chosen[run_name][0]:
            chosen[run_name] = (is_median, b)
    runs = []
    for run_name in order:
        family, args = parse_name(run_name)
        runs.append({"family": family, "args": args, "data": chosen[run_name][1]})
    return runs


def repetitions(benchmarks):
    return max((b.get("repetitions", 1) for b in benchmarks), default=1)


# --- numbers -------------------------------------------------------------------------------------


def format_number(value, digits=None):
    if digits is not None:
        return f"{value:.{digits}f}"
    magnitude = abs(value)
    if magnitude >= 100 or magnitude == 0:
        return f"{value:.0f}"
    if magnitude >= 10:
        return f"{value:.1f}"
    if magnitude >= 1:
        return f"{value:.2f}"
    return f"{value:.3g}"


def field_value(run, column, where_file):
    field = column["field"]
    data = run["data"]
    if field not in data:
        return None  # shown as missing: not every benchmark of a table has every counter
    value = float(data[field])
    unit = column.get("unit")
    if not unit:
        return value
    source = data.get("time_unit", "ns") if field in ("real_time", "cpu_time") else column.get("counter_unit")
    for u in (unit, source):
        if u is not None and u not in TIME_UNITS:
            raise DocError(f"{where_file}: unknown unit '{u}' (ns, us, ms, s)")
    return value if source is None else value * TIME_UNITS[source] / TIME_UNITS[unit]


# --- the catalogue -------------------------------------------------------------------------------


def scene_name(project_path):
    base = project_path.rsplit("/", 1)[-1]
    return base[: -len(".skene")] if base.endswith(".skene") else base


def read_catalogue(path):
    """[(scene name, location name)] of the levels in the game's catalogue, in order."""
    with open(path, encoding="utf-8") as f:
        try:
            asset = json.load(f)
        except json.JSONDecodeError as e:
            raise DocError(f"{path}:{e.lineno}: not JSON: {e.msg}") from e
    levels = asset.get("Levels")
    if not isinstance(levels, list):
        raise DocError(f"{path}: Levels: expected the list of levels")
    return [(scene_name(level.get("Scene", "?")), scene_name(level.get("Location", "?"))) for level in levels]


# --- tables --------------------------------------------------------------------------------------


def matches(run, family, where, key_args, key):
    if run["family"] != family:
        return False
    if any(run["args"].get(k) != str(v) for k, v in where.items()):
        return False
    return tuple(run["args"].get(k) for k in key_args) == key


def find_run(runs, family, where, key_args, key):
    for run in runs:
        if matches(run, family, where, key_args, key):
            return run
    return None


def cell(column, runs, table, row, catalogue, where_file):
    family, key = row
    key_args = table["key"]
    args = dict(zip(key_args, key))
    if column.get("name"):
        return column.get("names", {}).get(family, family)
    if "level" in column:
        number = int(args[column["level"]])
        if catalogue is None:
            return str(number)
        if not 1 <= number <= len(catalogue):
            return f"{number} (not in the catalogue)"
        scene, location = catalogue[number - 1]
        return f"{number}: {scene} on {location}"
    if "arg" in column:
        value = args.get(column["arg"])
        if value is None:
            run = find_run(runs, family, table.get("where", {}), key_args, key)
            value = run["args"].get(column["arg"]) if run else None
        if value is None:
            return MISSING
        return column.get("names", {}).get(value, value)

    def value_of(part):
        where = dict(table.get("where", {}))
        where.update(part.get("where", {}))
        run = find_run(runs, part.get("benchmark", family), where, key_args, key)
        return None if run is None else field_value(run, part, where_file)

    if "ratio" in column:
        top, bottom = (value_of(part) for part in column["ratio"])
        if top is None or bottom is None or bottom == 0:
            return MISSING
        value = top / bottom
    elif "field" in column:
        value = value_of(column)
        if value is None:
            return MISSING
    else:
        raise DocError(f"{where_file}: column '{column.get('title', '?')}' says neither level, arg, field nor ratio")
    text = format_number(value, column.get("digits"))
    if column.get("unit") and "field" in column:
        text += " " + UNIT_TEXT[column["unit"]]
    return text + column.get("suffix", "")


def caption(program, results, run_info, catalogue, catalogue_path):
    context = results.get("context", {})
    first = f"`{program}`, run {run_info.get('started', context.get('date', '?'))}"
    if run_info.get("commit"):
        first += f" at commit {run_info['commit']}"
    words = [first]
    machine = f"on {run_info.get('nproc', context.get('num_cpus', '?'))} processors (`nproc`)"
    if run_info.get("cpu"):
        machine += f", {run_info['cpu']}"
    if context.get("mhz_per_cpu"):
        machine += f" at {context['mhz_per_cpu']} MHz"
    words.append(machine)
    load_before = run_info.get("load_before")
    load_after = run_info.get("load_after")
    if load_before is not None and load_after is not None:
        words.append(f"load average {load_before} before and {load_after} after (one minute, as `uptime` gives it)")
    elif context.get("load_avg"):
        words.append(f"load average {context['load_avg'][0]:.1f} (one minute)")
    if run_info.get("build"):
        words.append(f"{run_info['build']} build")
    reps = repetitions(results.get("benchmarks", []))
    text = ", ".join(words) + "."
    if reps > 1:
        text += f" Medians of {reps}."
    if catalogue is not None:
        text += f" Catalogue: {len(catalogue)} levels (`{catalogue_path}`)."
    return text


def render_table(name, table, results, run_info, catalogue, catalogue_path, where_file):
    runs = pick_runs(results.get("benchmarks", []))
    key_args = table.get("key", [])
    table = dict(table, key=key_args)
    families = table.get("benchmarks") or [table.get("benchmark")]
    rows = []
    for family in families:
        for run in runs:
            if run["family"] != family:
                continue
            if any(run["args"].get(k) != str(v) for k, v in table.get("where", {}).items()):
                continue
            row = (family, tuple(run["args"].get(k) for k in key_args))
            if row not in rows:
                rows.append(row)
    if not rows:
        raise DocError(f"{where_file}: table '{name}': no runs of {', '.join(map(str, families))} in the results")
    uses_levels = any("level" in c for c in table["columns"])
    lines = [caption(table["program"], results, run_info, catalogue if uses_levels else None, catalogue_path), ""]
    titles = [c["title"] for c in table["columns"]]
    lines.append("| " + " | ".join(titles) + " |")
    lines.append("|" + "---|" * len(titles))
    for row in rows:
        cells = [cell(c, runs, table, row, catalogue, where_file) for c in table["columns"]]
        lines.append("| " + " | ".join(cells) + " |")
    return lines


# --- the doc -------------------------------------------------------------------------------------


def replace_blocks(doc_lines, make_block, doc_path):
    """The doc with each generated block's inside replaced by make_block(name) (None: kept)."""
    out = []
    i = 0
    while i < len(doc_lines):
        line = doc_lines[i]
        out.append(line)
        begin = BEGIN.match(line.strip())
        i += 1
        if not begin:
            continue
        name = begin.group(1)
        end = END.format(name)
        inside = []
        while i < len(doc_lines) and doc_lines[i].strip() != end:
            if BEGIN.match(doc_lines[i].strip()):
                raise DocError(f"{doc_path}:{i + 1}: block '{name}' is not ended before the next begins")
            inside.append(doc_lines[i])
            i += 1
        if i == len(doc_lines):
            raise DocError(f"{doc_path}: block '{name}' has no line '{end}'")
        made = make_block(name)
        out.extend(inside if made is None else made)
        out.append(doc_lines[i])
        i += 1
    return out


def load_json(path):
    with open(path, encoding="utf-8") as f:
        try:
            return json.load(f)
        except json.JSONDecodeError as e:
            raise DocError(f"{path}:{e.lineno}: not JSON: {e.msg}") from e


def render(tables_path, results_dir, doc_path, catalogue_path):
    settings = load_json(tables_path)
    tables = settings.get("tables", {})
    catalogue = read_catalogue(catalogue_path) if catalogue_path else None
    with open(doc_path, encoding="utf-8") as f:
        doc_lines = f.read().split("\n")
    seen = []

    def make_block(name):
        if name not in tables:
            raise DocError(f"{doc_path}: block '{name}' is not a table of {tables_path}")
        seen.append(name)
        table = tables[name]
        program = table["program"]
        results_path = os.path.join(results_dir, program + ".json")
        if not os.path.exists(results_path):
            return None
        results = load_json(results_path)
        info_path = os.path.join(results_dir, program + ".run.json")
        run_info = load_json(info_path) if os.path.exists(info_path) else {}
        return render_table(name, table, results, run_info, catalogue, catalogue_path, tables_path)

    out = replace_blocks(doc_lines, make_block, doc_path)
    for name in tables:
        if name not in seen:
            print(f"bench_doc: table '{name}' has no block in {doc_path}", file=sys.stderr)
    text = "\n".join(out)
    with open(doc_path + ".new", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(doc_path + ".new", doc_path)


# --- running the programs ------------------------------------------------------------------------


def load_average():
    with open("/proc/loadavg", encoding="utf-8") as f:
        return f.read().split()[0]


def cpu_model():
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return ""


def run(tables_path, bin_dir, results_dir, only, build):
    settings = load_json(tables_path)
    programs = settings.get("programs", {})
    unknown = [p for p in only if p not in programs]
    if unknown:
        raise DocError(f"{tables_path}: no program named {', '.join(unknown)} (programs: {', '.join(programs)})")
    os.makedirs(results_dir, exist_ok=True)
    commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True, text=True).stdout.strip()
    dirty = subprocess.run(["git", "status", "--porcelain", "--untracked-files=no"], capture_output=True, text=True)
    if dirty.stdout.strip():
        commit += " with changes not committed"
    for name, program in programs.items():
        if only and name not in only:
            continue
        binary = os.path.join(bin_dir, program["path"])
        if not os.access(binary, os.X_OK):
            raise DocError(f"{binary}: not built (target {program.get('target', name)})")
        out = os.path.join(results_dir, name + ".json")
        info = {
            "started": time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()),
            "commit": commit,
            "nproc": os.cpu_count(),
            "cpu": cpu_model(),
            "build": build,
            "load_before": load_average(),
        }
        print(f"bench_doc: {name} (load average {info['load_before']})", file=sys.stderr, flush=True)
        command = [binary, *program.get("args", []), f"--benchmark_out={out}.part", "--benchmark_out_format=json"]
        finished = subprocess.run(command, stdout=sys.stderr)
        if finished.returncode != 0:
            raise DocError(f"{name}: exited with status {finished.returncode}")
        info["load_after"] = load_average()
        os.replace(out + ".part", out)
        with open(os.path.join(results_dir, name + ".run.json"), "w", encoding="utf-8") as f:
            json.dump(info, f, indent=1)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    r = sub.add_parser("run", help="run the programs, keeping their JSON results")
    r.add_argument("--tables", required=True)
    r.add_argument("--bin-dir", required=True, help="the build folder the programs' paths are under")
    r.add_argument("--results", required=True)
    r.add_argument("--only", action="append", default=[], help="run only this program (repeatable)")
    r.add_argument("--build", default="", help="how the programs were built, for the captions")
    d = sub.add_parser("render", help="write the tables into the doc's generated blocks")
    d.add_argument("--tables", required=True)
    d.add_argument("--results", required=True)
    d.add_argument("--doc", required=True)
    d.add_argument("--catalogue", default="", help="the game's level catalogue (Levels.asset)")
    args = parser.parse_args(argv)
    try:
        if args.command == "run":
            run(args.tables, args.bin_dir, args.results, args.only, args.build)
        else:
            render(args.tables, args.results, args.doc, args.catalogue or None)
    except (DocError, OSError) as e:
        print(f"bench_doc: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
