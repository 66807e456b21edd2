#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ and
# runs each for a chosen time.
#   scripts/fuzz.sh [-t SECONDS] [-j PARALLEL] [TARGET...]
# -t: seconds per target (default 600); -j: targets run at once (default 1);
# no TARGET: every target. Before fuzzing, each target replays the inputs of
# earlier findings (tests/fuzz/regressions/NAME/) once.
# Each target starts from its committed seeds (tests/fuzz/corpus/NAME/, NAME
# being the target without "_fuzz", as for NAME.dict and regressions/NAME/)
# and keeps what it discovers in build-fuzz/corpus/TARGET/; a crash, leak, timeout
# or undefined behaviour is saved in build-fuzz/artifacts/TARGET/ and fails
# the run. A summary line per target gives executions, coverage and findings;
# the full output is in build-fuzz/logs/TARGET.log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=600
parallel=1
while getopts "t:j:" option; do
  case $option in
    t) seconds=$OPTARG ;;
    j) parallel=$OPTARG ;;
    *) sed -n 2,13p "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

build=$root/build-fuzz
cmake -S tests/fuzz -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" >"$build/build.log" 2>&1 || { tail -40 "$build/build.log"; exit 1; }

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

# The same environment whatever runs the script. LeakSanitizer runs after
# every input; undefined behaviour aborts (the build does not recover).
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy

run_target() {
  local target=$1
  local name=${target%_fuzz}  # seeds, dictionary and regressions go by the target's name without _fuzz
  local corpus=$build/corpus/$target artifacts=$build/artifacts/$target log=$build/logs/$target.log
  mkdir -p "$corpus" "$artifacts" "$build/logs"
  local seeds=$root/tests/fuzz/corpus/$name
  local regressions=$root/tests/fuzz/regressions/$name
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                 -artifact_prefix="$artifacts/" -seed="${FUZZ_SEED:-0}")
  [ -f "tests/fuzz/$name.dict" ] && options+=(-dict="$root/tests/fuzz/$name.dict")
  local status=0
  rm -f "$build/logs/$target.status"
  {
    if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
      echo "== replaying $regressions"
      "$build/$target" -timeout=10 -rss_limit_mb=2048 "$regressions"/* || status=$?
    fi
    if [ $status -eq 0 ]; then
      echo "== fuzzing for $seconds s"
      local dirs=("$corpus")
      [ -d "$seeds" ] && dirs+=("$seeds")
      "$build/$target" "${options[@]}" "${dirs[@]}" || status=$?
    fi
  } >"$log" 2>&1
  # The last status line and the final statistics tell how far it got.
  local execs cov ft units
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  units=$(ls "$corpus" | wc -l)
  echo "$status" >"$build/logs/$target.status"
  if [ $status -eq 0 ]; then
    printf '%-22s ok       executions %-10s coverage %-6s features %-6s corpus %s\n' \
      "$target" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$units"
  else
    printf '%-22s FINDING  exit %s after %s executions; see %s\n' "$target" "$status" "${execs:-?}" "$log"
    grep -m3 -E 'ERROR:|runtime error|fuzz check failed|Test unit written' "$log" | sed 's/^/    /' || true
  fi
  return $status
}

failed=0
pids=()
names=()
for target in "${targets[@]}"; do
  if [ ! -x "$build/$target" ]; then echo "no such fuzz target: $target"; failed=1; continue; fi
  run_target "$target" &
  pids+=($!)
  names+=("$target")
  # At most $parallel at once: wait for the oldest before starting another.
  if [ ${#pids[@]} -ge "$parallel" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
passed=0
broken=0
for target in "${targets[@]}"; do
  if [ "$(cat "$build/logs/$target.status" 2>/dev/null)" = 0 ]; then passed=$((passed + 1)); else broken=$((broken + 1)); fi
done
echo "fuzz: $passed passed, $broken failed"
exit $failed
