#!/bin/sh
# Runs the audio benchmarks and prints one Markdown table: ns per host frame
# (CPU time) and the multiple of real time. Usage: bench/tabla.sh [build dir] [extra benchmark args]
#
# Each row is the fastest of ten repetitions, run interleaved with every other
# row's: on a shared machine other work only ever adds time, so the fastest
# repetition is the closest to what the code costs, and rows measured in one
# run compare with each other.
set -e
dir=${1:-build}
[ $# -gt 0 ] && shift
bin="$dir/bench/fervox-bench-audio"
json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$bin" --benchmark_format=json --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
       --benchmark_min_time=0.2 "$@" > "$json"
/usr/bin/python3 - "$json" <<'PY'
import json, sys
datos = json.load(open(sys.argv[1]))
print(f"Kernel set: {datos['context'].get('nucleos', '?')}")
print()
print("| benchmark | ns per frame | x real time |")
print("|---|---:|---:|")
# The fastest repetition of each row, in the order of registration.
mejores = {}
for b in datos["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    actual = mejores.get(b["run_name"])
    if actual is None or b["cpu_time"] < actual["cpu_time"]:
        mejores[b["run_name"]] = b
filas = sorted(mejores.values(), key=lambda b: (b.get("family_index", 0), b.get("per_family_instance_index", 0)))
for b in filas:
    nombre = b["run_name"] + (f" ({b['label']})" if b.get("label") else "")
    escala = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
    ns = b["cpu_time"] * escala
    tramas = b.get("tramas")
    if tramas:
        tiempoReal = tramas / b["fs"] * 1e9 / ns
        porTrama = ns / tramas
        print(f"| {nombre} | {porTrama:.{1 if porTrama >= 1 else 2}f} | {tiempoReal:.0f} |")
    else:
        print(f"| {nombre} | {ns:.0f} ns per call | |")
PY
