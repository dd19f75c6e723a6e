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
# The resource tree the page preloads: the source tree made smaller as the installed game's is
# (JSON minified, the effects as Ogg, the PNGs recompressed losslessly: tools/package/), about a
# quarter fewer bytes to download before the title. Made again when a file of the tree changed.
staged=build/web-assets
if [ ! -f "$staged.stamp" ] || [ -n "$(find assets -newer "$staged.stamp" -print -quit)" ]; then
  rm -rf "$staged"
  cp -r assets "$staged"
  python3 tools/package/minify_json.py "$staged" >/dev/null
  python3 tools/package/compact_assets.py "$staged"
  touch "$staged.stamp"
  # sliderun.data is written when the game links: link again.
  rm -f "$tree"/src/sliderun.js
fi
emcmake cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSLIDERUN_WEB_PREFIX="$prefix" -DSLIDERUN_WEB_ASSETS_DIR="$PWD/$staged" >/dev/null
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
