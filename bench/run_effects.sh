#!/usr/bin/env bash
# Builds the effect benchmarks (Release), runs them with repetitions and prints each
# median as a ratio to the memcpy of a 1600 x 1200 x 4 buffer measured in the same run.
# Times are CPU times: on a shared machine they are what preemption does not inflate.
# Usage: bench/run_effects.sh [repetitions]   (BUILD_DIR overrides the build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
repetitions=${1:-7}
if ! log=$(cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release 2>&1 \
    && cmake --build "$build" --target bench_effects 2>&1); then
  echo "$log" >&2
  exit 1
fi

csv=$(QT_QPA_PLATFORM=offscreen "$build/bench/bench_effects" --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null)

# Columns: name,iterations,real_time,cpu_time,time_unit,...,target (a user counter, 0 for
# the memcpy baseline).
echo "$csv" | awk -F, '
  NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
  $1 !~ /_median"?$/ { next }
  {
    name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
    n = split(name, part, "/")
    effect[++count] = part[1]; size[count] = part[2]
    t = $(col["cpu_time"])
    unit = $(col["time_unit"])
    if (unit == "us") t *= 1e3; else if (unit == "ms") t *= 1e6; else if (unit == "s") t *= 1e9
    median[count] = t
    target[count] = ("target" in col) && $(col["target"]) > 0 ? $(col["target"]) : ""
    if (part[1] == "memcpy") base = t
  }
  END {
    if (!base) { print "no memcpy measurement" > "/dev/stderr"; exit 1 }
    printf "%-26s %-10s %12s %8s %8s  %s\n", "effect", "size", "median ms", "ratio", "target", "met"
    for (i = 1; i <= count; i++) {
      ratio = median[i] / base
      met = target[i] == "" ? "" : (ratio <= target[i] ? "yes" : "NO")
      tgt = target[i] == "" ? "" : sprintf("<= %g", target[i])
      printf "%-26s %-10s %12.3f %8.2f %8s  %s\n", effect[i], size[i], median[i] / 1e6, ratio, tgt, met
    }
  }'
