#!/usr/bin/env bash
# Builds the benchmarks in build-bench and runs one of them, or all.
#
#   scripts/bench.sh                  every benchmark, one after the other
#   scripts/bench.sh NAME [options]   one: timing_truth, frame_pacing, startup,
#                                     big_session, drawing, scale (whole program), or
#                                     statistics, storage, fontx_atlas (Google Benchmark)
#
# Figures go to the terminal and, for the whole-program ones, as JSON to
# build-bench/bench-results/. Nothing here fails on a time.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build-bench"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLAPVANE_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target bench_programs bench_statistics bench_storage >/dev/null
if cmake --build "$build" --target help | grep -q bench_fontx_atlas; then
  cmake --build "$build" -j2 --target bench_fontx_atlas >/dev/null
fi

run() {
  local name="$1"; shift
  case "$name" in
    timing_truth|frame_pacing|startup|big_session|drawing|scale)
      /usr/bin/python3 "$here/bench/$name.py" "$build" "$@" ;;
    statistics|storage|fontx_atlas)
      "$build/bench_$name" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" ;;
    *) echo "unknown benchmark: $name" >&2; exit 2 ;;
  esac
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ $# -eq 0 ]; then
  for name in statistics storage fontx_atlas drawing startup scale big_session frame_pacing timing_truth; do
    echo "== $name"
    run "$name"
  done
else
  run "$@"
fi
