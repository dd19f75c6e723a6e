#!/bin/sh
# Redraws the UI art under assets/UI from tools/ui_art/make_ui_art.py. Needs python3,
# rsvg-convert (librsvg2-bin) and the fonts Comfortaa and M PLUS 2 (fonts-comfortaa,
# fonts-mplus). The output is committed; run this after changing the drawings.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$root/assets/UI"
python3 "$root/tools/ui_art/make_ui_art.py"
# The mask and tights icons are pictures of the 3D models, drawn by the game's renderer.
sh "$root/tools/costume_icons/make_costume_icons.sh"
