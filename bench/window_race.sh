#!/bin/bash
# A race in a window on a virtual X display: the bot plays RACES races in the default 720 x 1280
# window with llvmpipe on THREADS threads (default 2), and the summary's frame work of the
# racing frames (update, draw and swap before the 30 fps clock's wait) is printed per run, then
# the medians of the runs' median and p90. The automatic render scale is as shipped.
#   bench/window_race.sh [path/to/sliderun]      RUNS=5 THREADS=2 RACES=1 SEED=3
set -euo pipefail
BIN=${1:-build/release/src/sliderun}
RUNS=${RUNS:-5}
THREADS=${THREADS:-2}
RACES=${RACES:-1}
SEED=${SEED:-3}
WORK=$(mktemp -d)
XVFB_PID=
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
exec 3>"$WORK/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1400x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do [ -s "$WORK/displayfd" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$WORK/displayfd")
export LP_NUM_THREADS=$THREADS
echo "$BIN: cores $(nproc), load average $(cut -d' ' -f1-3 /proc/loadavg), LP_NUM_THREADS=$THREADS"
for run in $(seq "$RUNS"); do
  rm -rf "$WORK/data"
  "$BIN" --autoplay-races "$RACES" --seed "$SEED" --data-dir "$WORK/data" 2>"$WORK/log" |
    grep "^frame work, Playing" | tee -a "$WORK/playing"
  grep -o "render scale [0-9.]*" "$WORK/log" | tail -1 | sed 's/^/  last /' || true
done
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "median of $RUNS runs: frame work while racing, median $(
  sed 's/.*median \([0-9.]*\) ms.*/\1/' "$WORK/playing" | median) ms, p90 $(
  sed 's/.*p90 \([0-9.]*\) ms.*/\1/' "$WORK/playing" | median) ms"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
