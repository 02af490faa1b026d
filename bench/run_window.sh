#!/usr/bin/env bash
# The main window's paint with nothing changed, as a ratio to a memcpy of its pixels.
# Usage: bench/run_window.sh [repetitions]   (BUILD_DIR overrides the build folder)
exec "$(dirname "$0")/run_ratios.sh" bench_window "$@"
