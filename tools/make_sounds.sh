#!/bin/sh
# Rebuilds the game's sounds: the effects under assets/Sound/SE/ (mono 22050 Hz WAV) and the three
# music tracks assets/Sound/BGM/bgm001..bgm003.ogg (stereo 22050 Hz Ogg Vorbis) from their scores
# in tools/music/, all by tools/make_sounds.cpp (built by the release build, tools/CMakeLists.txt).
# Needs sox with Ogg Vorbis support. The output is committed; run this after changing the
# synthesiser or a score.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target make_sounds >/dev/null
mkdir -p "$root/assets/Sound/SE" "$root/assets/Sound/BGM"
build/release/tools/make_sounds "$root/assets/Sound/SE" "$root/tools/music" "$work"
# Quality 0 (about 40 kbit/s for stereo at 22 kHz) keeps the three tracks near 1.5 MB together;
# -R makes the Ogg stream repeatable.
for track in bgm001 bgm002 bgm003; do
  sox -R "$work/$track.wav" -C 0 "$root/assets/Sound/BGM/$track.ogg"
done
