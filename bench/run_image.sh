#!/usr/bin/env bash
# Builds the image benchmark in Release, runs it and prints our times against the
# libjpeg-turbo tools' times measured in the same run, with the target ratios.
# BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_image

results=$(mktemp)
trap 'rm -f "$results"' EXIT
"$build/bench/bench_image" --benchmark_repetitions="${REPETITIONS:-5}" --benchmark_report_aggregates_only=true \
    --benchmark_out="$results" --benchmark_out_format=csv

# Medians by benchmark name: wall time and the CPU time counter, in milliseconds.
awk -F, '
    $1 == "name" { for (i = 1; i <= NF; ++i) { key = $i; gsub(/"/, "", key); column[key] = i }; next }
    $1 ~ /_median"$/ {
        name = $1; gsub(/"/, "", name); sub(/\/real_time_median$/, "", name)
        wall[name] = $column["real_time"]
        cpu[name] = $column["cpu_ms"]
    }
    function row(what, ours, theirs, target,   ratio) {
        ratio = wall[ours] / wall[theirs]
        printf "%-46s %7.1f %7.1f %6.2f x %9.1f %7.1f %6.2f x   <= %.1f %s\n", what, wall[ours], wall[theirs], ratio,
            cpu[ours], cpu[theirs], cpu[ours] / cpu[theirs], target, (ratio <= target ? "ok" : "OVER")
    }
    END {
        printf "\n%-46s %24s %26s\n", "", "---- wall time (ms) ----", "----- CPU time (ms) -----"
        printf "%-46s %7s %7s %8s %9s %7s %8s   %s\n", "median of the runs", "ours", "tool", "ratio", "ours", "tool", "ratio", "target (wall)"
        row("4000x3000 JPEG to canvas / djpeg -scale 1/2", "BM_OpenPhotoToCanvas", "BM_DjpegHalf", 1.5)
        row("SaveJpeg 1600x1200 / cjpeg -quality 96", "BM_SaveJpegCanvas", "BM_CjpegCanvas", 1.3)
        printf "(load average %s)\n", loadavg
    }' loadavg="$(cut -d" " -f1-3 /proc/loadavg)" "$results"
