#!/usr/bin/env bash
# `make test`: the release, sanitizer and fuzz builds, both ctest runs, three shuffled passes of
# the whole test program, the fuzz corpora replayed and the format check, overlapped so the
# machine's cores stay busy:
#
#   format check ──────────────────────────────────────────────────────────────────┐
#   release build ──┬─ release ctest ─┐                                             │
#                   ├─ shuffled passes (three processes, seeds S, S+1, S+2) ──┐     │
#   sanitizer build ┴─────────────────┴─ sanitizer ctest ─────────────────────┤     │
#   fuzz build (after the sanitizer build) ── corpus replay ──────────────────┴─────┴─ summary
#
# The two main builds share the cores, the release tests run while the sanitizer build
# finishes, and each ctest starts its slowest tests first: a fresh build has no cost data of its
# own, so it takes the committed schedule (tests/schedule/<preset>.txt, rewritten by
# `make test-schedule`). Each phase says when it starts how long it took last time (this
# checkout's last run, else the committed figures in tests/schedule/phases.txt).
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
times=$logs/phase-seconds.txt
[ -f "$times" ] || cp tests/schedule/phases.txt "$times" 2>/dev/null || : >"$times"
last_times=$(cat "$times")
: >"$logs/phase-seconds.new"

# The committed schedule, where the build has no cost data of its own yet.
seed_schedule() {
  local preset=$1 costs=build/$1/Testing/Temporary/CTestCostData.txt
  if [ ! -s "$costs" ] && [ -f "tests/schedule/$preset.txt" ]; then
    mkdir -p "$(dirname "$costs")"
    cp "tests/schedule/$preset.txt" "$costs"
  fi
}

stamp() { printf '[%4d s]' $SECONDS; }
# `phase NAME [>LOG] COMMAND...`: says NAME starts (and how long it took last time), runs COMMAND
# (its output into LOG when given), says how long it took, and keeps that for the next run.
# Returns COMMAND's status.
phase() {
  local name=$1 began=$SECONDS last key log=
  shift
  if [[ $1 == ">"* ]]; then log=${1#>}; shift; fi
  key=$(sed -E 's/seed [0-9]+/seed S/' <<<"$name")
  last=$(printf '%s\n' "$last_times" | awk -F'\t' -v n="$key" '$1 == n {print $2}')
  echo "$(stamp) $name: started${last:+ (last time ${last} s)}"
  if [ -n "$log" ]; then "$@" >"$log" 2>&1; else "$@"; fi
  local status=$? took=$((SECONDS - began))
  printf '%s\t%s\n' "$key" "$took" >>"$logs/phase-seconds.new"
  if [ $status -eq 0 ]; then
    echo "$(stamp) $name: done in $took s"
  else
    echo "$(stamp) $name: FAILED after $took s"
  fi
  return $status
}

build() {
  cmake --build --preset "$1" -j "$jobs" "${@:2}" >"$logs/build-$1.log" 2>&1 || {
    echo "The $1 build failed (log: $logs/build-$1.log):"
    tail -n 30 "$logs/build-$1.log"
    return 1
  }
}

fuzz_targets=(fuzz_save_loader fuzz_table_loader fuzz_template_loader fuzz_model_importer)
fuzz_build() {
  cmake --preset fuzz >"$logs/configure-fuzz.log" 2>&1 || { tail -n 30 "$logs/configure-fuzz.log"; return 1; }
  build fuzz --target "${fuzz_targets[@]}"
}

shuffled_pass() {
  ./build/release/tests/sliderun_tests --gtest_shuffle --gtest_random_seed="$1" \
    >"$logs/shuffled-$1.log" 2>&1
}

cmake --preset release >/dev/null && cmake --preset debug-asan >/dev/null || exit 1
seed_schedule release
seed_schedule debug-asan

phase "format check" ">$logs/format.log" python3 scripts/check_format.py &
format_check=$!
{ phase "debug-asan build" build debug-asan && {
    phase "fuzz build" fuzz_build && phase "fuzz corpus replay" ">$logs/fuzz-replay.log" \
      python3 scripts/replay_fuzz_corpora.py build/fuzz/tests/fuzz &
    fuzz=$!
    phase "debug-asan ctest" ">$logs/ctest-debug-asan.log" ctest --preset debug-asan -j "$jobs"
    s=$?
    wait $fuzz || s=1
    exit $s
  }
} &
asan=$!
phase "release build" build release || { wait $asan; exit 1; }
ln -sf build/release/compile_commands.json compile_commands.json

phase "release ctest" ">$logs/ctest-release.log" ctest --preset release -j "$jobs" &
release_tests=$!
passes=()
for s in "$seed" "$((seed + 1))" "$((seed + 2))"; do
  phase "shuffled pass, seed $s" shuffled_pass "$s" &
  passes+=("$!:$s")
done

status=0
wait $asan || status=1
wait $release_tests || status=1
wait $format_check || status=1
for pass in "${passes[@]}"; do wait "${pass%%:*}" || status=1; done
# This run's phases become the next run's "last time" (the shuffled passes under one name).
awk -F'\t' '{t[$1] = $2} END {for (n in t) printf "%s\t%s\n", n, t[n]}' "$logs/phase-seconds.new" >"$times"

echo
echo "What the counts are:"
# "N% tests passed, F tests failed out of T" as "P of T passed".
ctest_count() {
  sed -nE 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2 \1/p' "$1" 2>/dev/null |
    awk '{printf "%d of %d passed", $1 - $2, $1}'
}
echo "  release ctest:     $(ctest_count "$logs/ctest-release.log") -- ctest entries of the release" \
     "build: each gtest case, plus the script checks (layers, README tables, generated assets, soak checker)"
echo "  debug-asan ctest:  $(ctest_count "$logs/ctest-debug-asan.log") -- the same under ASan and UBSan," \
     "without the generated-asset checks (that build has no asset tools)"
for pass in "${passes[@]}"; do
  s=${pass##*:}
  n=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\.$/\1/p' "$logs/shuffled-$s.log")
  echo "  shuffled, seed $s: ${n:-none} passed -- the test program's gtest cases alone," \
       "in one process, in a shuffled order"
  grep -E '^\[  FAILED  \]' "$logs/shuffled-$s.log" | sed 's/^/    /'
done
echo "  fuzz corpora:      $(tail -n 1 "$logs/fuzz-replay.log" 2>/dev/null)"
echo "  format:            $(tail -n 1 "$logs/format.log" 2>/dev/null)"
for log in "$logs"/ctest-*.log; do
  grep -q "tests failed out of" "$log" && ! grep -q " 0 tests failed" "$log" && {
    echo "$log:"; sed -n '/The following tests FAILED/,$p' "$log"; }
done
if grep -q "files differ" "$logs/format.log" 2>/dev/null; then cat "$logs/format.log"; fi
exit $status
