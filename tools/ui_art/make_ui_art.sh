#!/bin/sh
# Redraws the UI art under assets/UI from tools/ui_art/make_ui_art.py. Needs python3,
# rsvg-convert (librsvg2-bin) and the fonts Comfortaa and M PLUS 2 (fonts-comfortaa,
# fonts-mplus). The output is committed; run this after changing the drawings.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$root/assets/UI"
python3 "$root/tools/ui_art/make_ui_art.py"
