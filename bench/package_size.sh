#!/bin/bash
# The Debian package's size and the installed size it declares, and what takes the room: builds
# the package (make package) unless one is given.
#   bench/package_size.sh [path/to/sliderun_VERSION_ARCH.deb]
set -euo pipefail
DEB=${1:-}
if [ -z "$DEB" ]; then
  make package >/dev/null
  DEB=$(ls -t build/release/sliderun_*.deb | head -1)
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
dpkg-deb -x "$DEB" "$WORK"
kib=$(dpkg-deb -f "$DEB" Installed-Size)
echo "$DEB: $(( $(stat -c %s "$DEB") / 1024 )) KiB to download"
echo "installed size (the package's Installed-Size): $kib KiB = $(awk -v k="$kib" 'BEGIN {printf "%.2f", k / 1024}') MiB"
echo "files: $(find "$WORK" -type f | wc -l), $(du -s --apparent-size -k "$WORK" | cut -f1) KiB"
echo "largest parts (KiB):"
( cd "$WORK/usr" && du -s --apparent-size -k games/sliderun share/sliderun/assets/* share/doc share/icons share/man |
    sort -rn | sed 's/^/  /' )
file "$WORK/usr/games/sliderun" | grep -q "stripped" && ! file "$WORK/usr/games/sliderun" | grep -q "not stripped" &&
  echo "the binary is stripped"
echo "depends: $(dpkg-deb -f "$DEB" Depends)"
if command -v lintian >/dev/null; then
  echo "lintian:"
  lintian "$DEB" 2>&1 | grep -v "running with root privileges" | sed 's/^/  /'
  echo "  (end of lintian's tags)"
fi
