#!/usr/bin/env bash
# Builds one benchmark program (Release), runs it with repetitions and prints each
# median as a ratio to the memcpy baseline measured in the same run.
# Times are CPU times: on a shared machine they are what preemption does not inflate.
# Usage: bench/run_ratios.sh PROGRAM [repetitions]   (BUILD_DIR overrides the build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$1
build=${BUILD_DIR:-build}
repetitions=${2:-7}
if ! log=$(cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release 2>&1 \
    && cmake --build "$build" --target "$program" 2>&1); then
  echo "$log" >&2
  exit 1
fi

QT_QPA_PLATFORM=offscreen "$build/bench/$program" --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null | awk -F, -f bench/ratios.awk
