#!/bin/sh
# Rebuilds the courses (assets/Prefab/Stage), their materials (assets/Material/Stage), the
# effect templates (assets/Prefab/Effect) and the stage table (assets/GameData/StageList.json)
# from the course descriptions in tools/courses. Needs a C++20 compiler and nlohmann-json. The
# output is committed; run this (or `make assets`) after changing a description or the tool.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

${CXX:-c++} -std=c++20 -O1 -Wall -Wextra -o "$work/make_courses" "$root"/tools/make_courses/*.cpp
"$work/make_courses" "$root/tools/courses" "$root/assets" "$@"
