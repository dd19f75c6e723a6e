#!/bin/sh
# Rebuilds the racers' assets (racer template, runner body and animation, masks, tights) from the
# descriptions in tools/characters/. Needs a C++20 compiler and libtinygltf-dev. The output is
# committed; run this (or `make assets`) after changing a description or the tool.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src="$root/tools/characters"
${CXX:-c++} -std=c++20 -O2 -Wall -Wextra -o "$work/make_characters" \
  "$src/make_characters.cpp" "$src/mesh_builder.cpp" "$src/gltf_writer.cpp" "$src/body.cpp" \
  "$src/masks.cpp" "$src/anim.cpp" "$src/racer_template.cpp" $(pkg-config --cflags --libs tinygltf)
mkdir -p "$root/assets/Prefab/Player/Anim" "$root/assets/Prefab/Characters/body" \
  "$root/assets/Prefab/Characters/head" "$root/assets/Material/Characters/body"
"$work/make_characters" "$src" "$root/assets"
