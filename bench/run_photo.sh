#!/usr/bin/env bash
# A stamp drag step and a full compose of the photo window, as ratios to a memcpy
# of a 1600 x 1200 x 4 buffer.
# Usage: bench/run_photo.sh [repetitions]   (BUILD_DIR overrides the build folder)
exec "$(dirname "$0")/run_ratios.sh" bench_photo "$@"
