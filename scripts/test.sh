#!/usr/bin/env bash
# Sets up, builds and runs every test: the in-process tests (the launcher and the
# AppStream metadata validated among them), the Debian package's dependencies and
# layout, the desktop suite (the real program on a virtual X server, an installed
# copy too), then the pixel-effect and picture-file tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and last the fuzz targets for
# a minute each.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
unset QT_QPA_PLATFORM
scripts/deb.sh >/dev/null
/usr/bin/python3 tests/desktop/run_suite.py --build build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZP_SANITIZE=ON -DZP_BUILD_BENCH=OFF >/dev/null
# The pixel effects and the picture files, damaged and hostile ones included.
asan_labels='effects|image'
asan_tests=$(ctest --test-dir build-asan -N -L "$asan_labels" | sed -n 's/^ *Test *#[0-9]*: //p')
if [ -n "$asan_tests" ]; then
  cmake --build build-asan --parallel "$(nproc)" --target $asan_tests
  ctest --test-dir build-asan --output-on-failure -L "$asan_labels"
fi

# Every parser of ours under libFuzzer: the seeds replayed, then a minute each.
scripts/fuzz.sh 60
