#!/usr/bin/env bash
# Takes the screenshots of the AppStream metadata (dist/metainfo.xml.in) from the
# real program on a virtual display, into dist/screenshots/: the start screen and
# a decorated photo. The metadata names them by the web addresses they are
# published at.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
/usr/bin/python3 tests/desktop/screenshots.py --build build --out dist/screenshots
