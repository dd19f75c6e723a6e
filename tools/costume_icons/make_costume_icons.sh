#!/bin/sh
# Redraws the mask and tights icons under assets/UI/Icon/ from the racers' 3D models with the
# game's own renderer (tools/costume_icons/make_costume_icons.cpp), offscreen: no display needed.
# Builds the tool in the release build first. The output is committed; the same assets give the
# same bytes. Run it after changing a mask, the tights or the runner (make_ui_art.sh runs it).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target make_costume_icons >/dev/null
SDL_VIDEODRIVER=offscreen ./build/release/tools/costume_icons/make_costume_icons "$root/assets"
