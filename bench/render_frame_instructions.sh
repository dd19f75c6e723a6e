#!/bin/sh
# Instructions per drawn frame of the render benchmark, counted by callgrind over every thread
# (the game's and llvmpipe's two rasterizer threads): a figure the machine's load does not move,
# for comparing a change to the drawing with what it replaced.
#
#   bench/render_frame_instructions.sh [BUILD_DIR] [FILTER]
#       default build/release, 'BM_Render(Frame|Parts)/'; FRAMES=3 timed frames per benchmark
set -eu
build=${1:-build/release}
filter=${2:-'BM_Render(Frame|Parts)/'}
frames=${FRAMES:-3}
bench=$build/bench/bench_render
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
[ -x "$bench" ] || { echo "no $bench: build first" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export LP_NUM_THREADS=2 SLIDERUN_RENDER_FRAMES=$frames
names=$("$bench" --benchmark_list_tests --benchmark_filter="$filter")
echo "benchmark  instructions per frame (M)"
for name in $names; do
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/cg" \
    "$bench" --benchmark_filter="^$name\$" >"$out/bench" 2>"$out/log" || { cat "$out/log"; exit 1; }
  total=$(sed -n 's/^totals: //p' "$out/cg")
  # The benchmark's iterations, each of FRAMES frames.
  iterations=$(awk -v n="$name" '$1 == n {print $6}' "$out/bench")
  awk -v n="$name" -v t="$total" -v f="$frames" -v i="$iterations" \
    'BEGIN { printf "%-34s %8.1f\n", n, t / f / i / 1e6 }'
done
