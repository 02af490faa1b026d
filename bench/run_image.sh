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

# Median wall times in milliseconds, by benchmark name.
awk -F, '
    $1 ~ /_median"$/ {
        name = $1; gsub(/"/, "", name); sub(/\/real_time_median$/, "", name)
        ms[name] = $3
    }
    function row(what, ours, theirs, target,   ratio) {
        ratio = ms[ours] / ms[theirs]
        printf "%-44s %9.1f %9.1f %7.2f x  %-6s %s\n", what, ms[ours], ms[theirs], ratio, "<= " target,
            (ratio <= target ? "ok" : "OVER")
    }
    END {
        printf "\n%-44s %9s %9s %9s  %-6s\n", "median wall time (ms)", "ours", "tool", "ratio", "target"
        row("4000x3000 JPEG to canvas vs djpeg -scale 1/2", "BM_OpenPhotoToCanvas", "BM_DjpegHalf", 1.5)
        row("SaveJpeg 1600x1200 vs cjpeg -quality 96", "BM_SaveJpegCanvas", "BM_CjpegCanvas", 1.3)
    }' "$results"
