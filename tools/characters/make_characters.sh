#!/bin/sh
# Rebuilds the racers' assets (racer template, runner body and animation, masks, tights) from the
# descriptions in tools/characters/, with the generator the release build makes
# (tools/CMakeLists.txt). The output is committed; run this (or `make assets`) after changing a
# description or the tool.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
src="$root/tools/characters"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target make_characters >/dev/null
mkdir -p "$root/assets/Prefab/Player/Anim" "$root/assets/Prefab/Characters/body" \
  "$root/assets/Prefab/Characters/head" "$root/assets/Material/Characters/body"
build/release/tools/make_characters "$src" "$root/assets"
