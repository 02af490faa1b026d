#!/usr/bin/env bash
# Builds the Debian package in build/ (`cpack -G DEB`) and shows its dependencies
# and contents. With --install it then tries the package on this machine: installs
# it with apt-get, starts the program from the launcher's Exec line under a virtual
# display (the desktop suite's start scenario: the window with its skin), and
# removes it again, checking that none of its files is left. --install changes the
# machine (it needs root), so CI does not run it.
# Usage: scripts/deb.sh [--install]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
(cd build && cpack -G DEB >/dev/null)
deb=$(ls -t build/*.deb | head -n 1)
echo "== $deb"
dpkg-deb --info "$deb"
contents=$(dpkg-deb --contents "$deb")
echo "$contents"
# The dependencies are computed from the libraries the program links; the layout
# is the installed one.
dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || { echo "no computed Qt dependency" >&2; exit 1; }
for path in usr/bin/zelkor-pictavo usr/share/zelkor-pictavo/data/ usr/share/zelkor-pictavo/lang/Deutsch/Lang.zlang \
    usr/share/zelkor-pictavo/help.html usr/share/applications/ usr/share/metainfo/ \
    usr/share/icons/hicolor/256x256/apps/ usr/share/icons/hicolor/scalable/apps/ usr/share/doc/zelkor-pictavo/copyright; do
  grep -q " \./$path" <<<"$contents" || { echo "the package lacks $path" >&2; exit 1; }
done
[ "${1:-}" = "--install" ] || exit 0

package=$(dpkg-deb --field "$deb" Package)
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "./$deb"
files=$(dpkg -L "$package")
launcher=$(grep -l "^Exec=" $(grep '^/usr/share/applications/.*\.desktop$' <<<"$files"))
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$launcher")
echo "== starting '$program' from $launcher"
/usr/bin/python3 tests/desktop/run_suite.py --program "$(command -v "$program")" --only start
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq "$package"
left=$(while read -r f; do [ -f "$f" ] && echo "$f"; done <<<"$files" || true)
if [ -n "$left" ]; then
  echo "left behind after removal:" >&2
  echo "$left" >&2
  exit 1
fi
echo "$package installed, started from its launcher and removed cleanly"
