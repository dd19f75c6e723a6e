#!/bin/sh
# Rebuilds the game's sounds: the effects under assets/Sound/SE/ (WAV) and the music
# assets/Sound/BGM/bgm001.ogg, all mono 22050 Hz, from tools/make_sounds.cpp (built by the
# release build, tools/CMakeLists.txt). Needs sox with Ogg Vorbis support. The output is
# committed; run this after changing the synthesiser.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target make_sounds >/dev/null
mkdir -p "$root/assets/Sound/SE" "$root/assets/Sound/BGM"
build/release/tools/make_sounds "$root/assets/Sound/SE" "$work/bgm001.wav"
# Quality 1 keeps the 32-second loop near 100 KB; -R makes the Ogg stream repeatable.
sox -R "$work/bgm001.wav" -C 1 "$root/assets/Sound/BGM/bgm001.ogg"
