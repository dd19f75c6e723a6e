#!/usr/bin/env bash
# The web build: the libraries (scripts/web-deps.sh, cached), Recast/Detour's module from npm
# (web/package-lock.json), then the game with emscripten, gathered with the page in build/web/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${JOBS:-$(nproc)}"
out=build/web
tree=build/web-cmake

start=$SECONDS
prefix="$(JOBS=$jobs scripts/web-deps.sh | tail -n1)"
echo "web: libraries ready in $((SECONDS - start)) s ($prefix)"

start=$SECONDS
if [ ! -f web/node_modules/@recast-navigation/wasm/package.json ] ||
   [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi
emcmake cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSLIDERUN_WEB_PREFIX="$prefix" >/dev/null
cmake --build "$tree" -j "$jobs" --target sliderun
rm -rf "$out"
mkdir -p "$out"
cp "$tree"/src/sliderun.js "$tree"/src/sliderun.wasm "$tree"/src/sliderun.data "$out"/
cp web/*.html web/*.js web/manifest.webmanifest web/icons/favicon.ico "$out"/
mkdir -p "$out/icons" && cp web/icons/*.png "$out"/icons/
# Left out of sliderun.data (src/CMakeLists.txt): the page fetches them after the game started.
for late in $(cat "$tree"/late_files.txt | tr ';' ' '); do
  mkdir -p "$out/late/$(dirname "$late")"
  cp "assets/$late" "$out/late/$late"
done
cp web/node_modules/@recast-navigation/wasm/dist/recast-navigation.wasm.js \
   web/node_modules/@recast-navigation/wasm/dist/recast-navigation.wasm.wasm "$out"/
python3 scripts/web-pack.py "$out"
echo "web: game built in $((SECONDS - start)) s: $out/"
