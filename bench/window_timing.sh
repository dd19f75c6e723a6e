#!/bin/bash
# The window's start-up and memory, as the game reports them in its summary: the first presented
# frame after the process started (offscreen, and in a window on a virtual X display), and the
# peak resident memory of a windowed run at the title (3 s), with llvmpipe's default threads and
# with LP_NUM_THREADS=2. Each figure is the median of RUNS runs.
#   bench/window_timing.sh [path/to/sliderun]
set -euo pipefail
BIN=${1:-build/release/src/sliderun}
RUNS=${RUNS:-7}
WORK=$(mktemp -d)
XVFB_PID=
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# field: "first" (seconds) or "memory" (MB) from the summary of each run of "$@"
measure() {
  local field=$1; shift
  for _ in $(seq "$RUNS"); do
    "$@" --data-dir "$WORK/data" 2>/dev/null |
      awk -v f="$field" '
        f == "first" && /^first frame presented/ {print $4}
        f == "memory" && /^peak memory/ {print $3}'
  done | median
}

exec 3>"$WORK/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1400x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do [ -s "$WORK/displayfd" ] && break; sleep 0.1; done
DISPLAY=:$(head -1 "$WORK/displayfd")
export DISPLAY

echo "cores: $(nproc), runs per figure: $RUNS (median)"
for threads in default 2; do
  if [ "$threads" = 2 ]; then export LP_NUM_THREADS=2; else unset LP_NUM_THREADS; fi
  echo "LP_NUM_THREADS=$threads"
  echo "  first frame, offscreen:  $(measure first "$BIN" --offscreen --frames 1 --summary) s"
  echo "  first frame, window:     $(measure first "$BIN" --frames 1 --summary) s"
  echo "  peak memory at the title: $(measure memory "$BIN" --frames 90 --summary) MB"
done
