#!/usr/bin/env bash
# `make test`: the release and sanitizer builds, both ctest runs and three shuffled passes of the
# whole test program, overlapped so the machine's cores stay busy:
#
#   release build ──┬─ release ctest ─┐
#                   ├─ shuffled passes (three processes, seeds S, S+1, S+2) ──┐
#   sanitizer build ┴─────────────────┴─ sanitizer ctest ────────────────────┴─ summary
#
# The two builds share the cores, the release tests
# run while the sanitizer build finishes, and each ctest starts its slowest tests first: a
# fresh build has no cost data of its own, so it takes the committed schedule
# (tests/schedule/<preset>.txt, rewritten by `make test-schedule`).
#
#   JOBS          parallel jobs for the builds and for ctest (default: every core)
#   SHUFFLE_SEED  the first shuffled pass's seed (gtest takes 1..99999); repeat one with
#                 `make test SHUFFLE_SEED=N`
set -u
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
seed=${SHUFFLE_SEED:-$(($(date +%s) % 99997 + 1))}
logs=build/test-logs
mkdir -p "$logs"

# The committed schedule, where the build has no cost data of its own yet.
seed_schedule() {
  local preset=$1 costs=build/$1/Testing/Temporary/CTestCostData.txt
  if [ ! -s "$costs" ] && [ -f "tests/schedule/$preset.txt" ]; then
    mkdir -p "$(dirname "$costs")"
    cp "tests/schedule/$preset.txt" "$costs"
  fi
}

# A line per phase as it ends, with the seconds since the start.
phase() { echo "[$(printf '%4d' $SECONDS) s] $*"; }

build() {
  cmake --build --preset "$1" -j "$jobs" >"$logs/build-$1.log" 2>&1
  local status=$?
  phase "$1 build done"
  [ $status -eq 0 ] || { echo "The $1 build failed (log: $logs/build-$1.log):"; tail -n 30 "$logs/build-$1.log"; }
  return $status
}

shuffled_pass() {
  ./build/release/tests/sliderun_tests --gtest_shuffle --gtest_random_seed="$1" \
    >"$logs/shuffled-$1.log" 2>&1
  local status=$?
  phase "shuffled pass, seed $1 done"
  return $status
}

cmake --preset release >/dev/null && cmake --preset debug-asan >/dev/null || exit 1
seed_schedule release
seed_schedule debug-asan

build debug-asan &
asan_build=$!
build release || { wait $asan_build; exit 1; }
ln -sf build/release/compile_commands.json compile_commands.json

{ ctest --preset release -j "$jobs" >"$logs/ctest-release.log" 2>&1; s=$?; phase "release ctest done"; exit $s; } &
release_tests=$!
passes=()
for s in "$seed" "$((seed + 1))" "$((seed + 2))"; do
  shuffled_pass "$s" &
  passes+=("$!:$s")
done

status=0
if wait $asan_build; then
  ctest --preset debug-asan -j "$jobs" >"$logs/ctest-debug-asan.log" 2>&1 || status=1
  phase "debug-asan ctest done"
else
  status=1
fi
wait $release_tests || status=1
echo "release:    $(grep -E 'tests passed' "$logs/ctest-release.log")"
echo "debug-asan: $(grep -E 'tests passed' "$logs/ctest-debug-asan.log" 2>/dev/null)"
for pass in "${passes[@]}"; do
  pid=${pass%%:*} s=${pass##*:}
  if wait "$pid"; then
    echo "shuffled, seed $s: $(grep -E '^\[  PASSED  \]' "$logs/shuffled-$s.log")"
  else
    status=1
    echo "shuffled, seed $s FAILED (log: $logs/shuffled-$s.log):"
    grep -E '^\[  FAILED  \]' "$logs/shuffled-$s.log"
  fi
done
for log in "$logs"/ctest-*.log; do
  grep -q "tests failed out of" "$log" && ! grep -q " 0 tests failed" "$log" && {
    echo "$log:"; sed -n '/The following tests FAILED/,$p' "$log"; }
done
exit $status
