#!/usr/bin/env bash
# Writing each animation as an animated picture file, as a ratio to the memcpy of
# a 1600 x 1200 x 4 buffer; the bytes column is the file's size.
# Usage: bench/run_gif.sh [repetitions]   (BUILD_DIR overrides the build folder)
exec "$(dirname "$0")/run_ratios.sh" bench_gif "${1:-3}"
