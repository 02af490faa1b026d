#!/usr/bin/env bash
# Renders every picture of the built data folder onto one PNG page per folder, plus
# two mock-ups of the main window (start screen, and a photo being decorated), for review.
# Usage: scripts/contact_sheet.sh [build folder] [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
out="${2:-$build/contact-sheets}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target zp_assets >/dev/null
export QT_QPA_PLATFORM=offscreen
"$build/tools/zp_artgen" sheet "$build/app/data" "$out"
"$build/tools/zp_artgen" mockup "$build/app/" - "$out/mockup_start.png"
"$build/tools/zp_artgen" mockup "$build/app/" assets/thumbs/scene.svg "$out/mockup_photo.png"
echo "Contact sheets and mock-ups: $out"
