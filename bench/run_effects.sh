#!/usr/bin/env bash
# Every pixel effect as a ratio to the memcpy of a 1600 x 1200 x 4 buffer.
# Usage: bench/run_effects.sh [repetitions]   (BUILD_DIR overrides the build folder)
exec "$(dirname "$0")/run_ratios.sh" bench_effects "$@"
