#!/bin/bash
# The game's race and Extreme Tux Racer's (the peer the drawing is measured against) one after the
# other in one virtual X display of 720 x 1280, llvmpipe on THREADS threads (default 2). For each,
# over MEASURE seconds of racing (default 20): frames drawn (Mesa's own frame counter, its HUD
# dumped to files and never drawn), the process's CPU time per frame over all its threads, and
# that per megapixel of the window. For the game also its summary's frame work of the racing
# frames (update, draw and swap before the 30 fps clock's wait), per megapixel too.
#   bench/window_vs_peer.sh [path/to/sliderun]      THREADS=2 MEASURE=20 SEED=3
# Installs the peer (Debian's extremetuxracer) when it is missing.
set -euo pipefail
BIN=${1:-build/release/src/sliderun}
THREADS=${THREADS:-2}
MEASURE=${MEASURE:-20}
SEED=${SEED:-3}
PEER=/usr/games/etr
W=720
H=1280
if [ ! -x "$PEER" ]; then
  SUDO=$([ "$(id -u)" = 0 ] && echo "" || echo sudo)
  $SUDO apt-get install -y extremetuxracer >/dev/null || {
    $SUDO apt-get update >/dev/null && $SUDO apt-get install -y extremetuxracer >/dev/null
  }
fi
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "needs $tool" >&2; exit 1; }; done
WORK=$(mktemp -d)
XVFB_PID=
APP_PID=
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
exec 3>"$WORK/displayfd"
Xvfb -displayfd 3 -screen 0 ${W}x${H}x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do [ -s "$WORK/displayfd" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$WORK/displayfd")
export LP_NUM_THREADS=$THREADS GALLIUM_HUD=fps GALLIUM_HUD_PERIOD=1 GALLIUM_HUD_VISIBLE=false
TICKS=$(getconf CLK_TCK)
MP=$(awk -v w=$W -v h=$H 'BEGIN {print w * h / 1e6}')

cpu_seconds() { awk -v t="$TICKS" '{print ($14 + $15) / t}' "/proc/$1/stat"; }
hud_lines() { [ -f "$1/fps" ] && wc -l <"$1/fps" || echo 0; }
# Frames and CPU of process $1 over MEASURE seconds, its HUD in $2: "frames cpu_seconds".
measure() {
  local n0 c0 n1 c1
  n0=$(hud_lines "$2")
  c0=$(cpu_seconds "$1")
  sleep "$MEASURE"
  n1=$(hud_lines "$2")
  c1=$(cpu_seconds "$1")
  awk -v a="$n0" -v b="$n1" 'NR > a && NR <= b {f += $1} END {printf "%d ", f}' "$2/fps"
  awk -v a="$c0" -v b="$c1" 'BEGIN {print b - a}'
}
report() {  # name frames cpu
  awk -v n="$1" -v f="$2" -v c="$3" -v mp="$MP" 'BEGIN {
    printf "%-6s %dx%d (%.2f MP): %.1f frames/s, CPU %.1f ms a frame, %.1f ms a frame per MP\n",
      n, '"$W"', '"$H"', mp, f / '"$MEASURE"', 1000 * c / f, 1000 * c / f / mp }'
}

echo "cores $(nproc), load average $(cut -d' ' -f1-3 /proc/loadavg), LP_NUM_THREADS=$THREADS, $MEASURE s of racing each"

# The peer: its first player, Practice, the first course, Race!, then it slides on its own.
mkdir -p "$WORK/peer/home" "$WORK/peer/hud"
# Its sound goes to OpenAL's null device, as the game's goes nowhere without a sound card.
HOME="$WORK/peer/home" ALSOFT_DRIVERS=null GALLIUM_HUD_DUMP_DIR="$WORK/peer/hud" "$PEER" >/dev/null 2>&1 &
APP_PID=$!
# Its resources load first (up to a minute on a busy machine); the HUD counts once it draws.
for _ in $(seq 120); do [ "$(hud_lines "$WORK/peer/hud")" -ge 2 ] && break; sleep 1; done
sleep 2
for click in "360 831" "352 652" "614 1128"; do
  # shellcheck disable=SC2086
  xdotool mousemove $click click 1
  sleep 3
done
sleep 4
[ -n "${PEER_SHOT:-}" ] && import -window root "$PEER_SHOT"
read -r peerFrames peerCpu < <(measure "$APP_PID" "$WORK/peer/hud")
[ -n "${PEER_SHOT:-}" ] && cp "$WORK/peer/hud/fps" "$PEER_SHOT.fps"
kill "$APP_PID" 2>/dev/null || true
wait "$APP_PID" 2>/dev/null || true
APP_PID=

# The game: the bot's race; the measure starts once it is racing (about 12 s in).
mkdir -p "$WORK/game/hud"
GALLIUM_HUD_DUMP_DIR="$WORK/game/hud" "$BIN" --autoplay-races 1 --seed "$SEED" \
  --data-dir "$WORK/game/data" >"$WORK/game/summary" 2>"$WORK/game/log" &
APP_PID=$!
sleep 12
read -r gameFrames gameCpu < <(measure "$APP_PID" "$WORK/game/hud")
wait "$APP_PID" || true
APP_PID=

report peer "$peerFrames" "$peerCpu"
report game "$gameFrames" "$gameCpu"
grep "^frame work, Playing" "$WORK/game/summary" | awk -v mp="$MP" '{
  gsub(",", ""); printf "game frame work while racing: median %s ms, p90 %s ms (%.1f / %.1f ms per MP)\n",
    $5, $8, $5 / mp, $8 / mp }'
grep -o "quality step [0-9], render scale [0-9.]*" "$WORK/game/log" | tail -1 | sed 's/^/game last /' || true
awk -v g="$gameCpu" -v gf="$gameFrames" -v p="$peerCpu" -v pf="$peerFrames" 'BEGIN {
  printf "game / peer, CPU a frame per MP: %.2f\n", (g / gf) / (p / pf) }'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
