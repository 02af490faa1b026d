#!/usr/bin/env bash
# Start-up, animation and memory figures of whole runs (bench/measure_run.cpp):
# the program's start-up to its first painted frame and its memory then, each
# beside a bare Qt Widgets window of the same size started in the same round;
# each animation's frame rate and share of one core over five seconds; the peak
# memory of 110 distortions and 100 undos on a 1600 x 1200 photo.
# Usage: bench/run_start.sh [rounds]   (BUILD_DIR overrides the build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
rounds=${1:-7}
if ! log=$(cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release 2>&1 \
    && cmake --build "$build" --target measure_run ZelkorPictavo 2>&1); then
  echo "$log" >&2
  exit 1
fi
run() { QT_QPA_PLATFORM=offscreen "$build/bench/measure_run" "$@" 2>/dev/null; }

for ((i = 0; i < rounds; i++)); do
  echo "bare $(run bare)"
  echo "program $(run program)"
done | awk '
  { for (f = 2; f < NF; f += 2) v[$1, $f, n[$1, $f]++] = $(f + 1) }
  function median(who, what,   k, m, a, i, j, t) {
    m = n[who, what]
    for (i = 0; i < m; i++) a[i] = v[who, what, i]
    for (i = 1; i < m; i++) for (j = i; j > 0 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return m % 2 ? a[(m - 1) / 2] : (a[m / 2 - 1] + a[m / 2]) / 2
  }
  END {
    printf "%-22s %12s %12s %8s %8s\n", "start-up (median)", "bare window", "program", "ratio", "target"
    printf "%-22s %12.1f %12.1f %8.2f %8s\n", "cpu ms to first frame", median("bare", "cpu_ms"), median("program", "cpu_ms"), median("program", "cpu_ms") / median("bare", "cpu_ms"), "<= 3"
    printf "%-22s %12.1f %12.1f %8.2f %8s\n", "wall ms to first frame", median("bare", "wall_ms"), median("program", "wall_ms"), median("program", "wall_ms") / median("bare", "wall_ms"), "<= 3"
    printf "%-22s %12.0f %12.0f %8.2f %8s\n", "memory kB then", median("bare", "rss_kb"), median("program", "rss_kb"), median("program", "rss_kb") / median("bare", "rss_kb"), "<= 2"
  }'
echo
echo "animations over 5 s each (targets: 30 frames a second, the sphere 20; <= 30 % of one core)"
run animation
echo
echo "110 distortions and 100 undos at 1600 x 1200 (target: peak <= 200 MB)"
run distortions | awk '{ printf "peak %.0f MB (before the distortions %.0f MB), %d undone\n", $2 / 1024, $4 / 1024, $6 }'
