#!/bin/sh
# Instructions per headless race frame on each shipped course, counted by callgrind: a figure that
# does not move with the machine's load. Each course runs BM_RaceFrameCounted (3000 race frames of
# five racers, the game's bot at the finger); only the frames themselves are counted.
#
#   bench/race_frame_instructions.sh [BUILD_DIR] [COURSE...]    (default build/release, 1..10)
#
# The courses run in parallel, RACE_FRAME_JOBS at a time (default 4).
set -eu
build=${1:-build/release}
[ $# -gt 0 ] && shift
courses=${*:-1 2 3 4 5 6 7 8 9 10}
bench=$build/bench/bench_race
jobs=${RACE_FRAME_JOBS:-4}
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
[ -x "$bench" ] || { echo "no $bench: build first" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

count() {
  valgrind --tool=callgrind --callgrind-out-file="$out/$1.out" --toggle-collect='*TimedRaceFrame*' \
    "$bench" --benchmark_filter="BM_RaceFrameCounted/$1/" >/dev/null 2>"$out/$1.log"
}

running=0
for course in $courses; do
  count "$course" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait
    running=0
  fi
done
wait

echo "course  instructions per race frame"
for course in $courses; do
  total=$(sed -n 's/^summary: //p' "$out/$course.out")
  awk -v c="$course" -v t="$total" 'BEGIN { printf "%6d  %d\n", c, t / 3000 }'
done
