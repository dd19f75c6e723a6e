#!/bin/sh
# Rebuilds the courses (assets/Prefab/Stage), their materials (assets/Material/Stage), the
# effect templates (assets/Prefab/Effect) and the stage table (assets/GameData/StageList.json)
# from the course descriptions in tools/courses, with the generator the release build makes
# (tools/CMakeLists.txt). The output is committed; run this (or `make assets`) after changing a
# description or the tool.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target make_courses >/dev/null
build/release/tools/make_courses "$root/tools/courses" "$root/assets" "$@"
