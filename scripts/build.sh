#!/usr/bin/env bash
# Configures and builds Lapvane into build/ (the program's home folder).
#   scripts/build.sh            everything: the program, its pack and the tests
#   scripts/build.sh --program  only the program and its pack (what scripts/run.sh needs)
# Further arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--program" ]; then
  shift
  # A first build for running only leaves the tests out (their libraries may
  # not be installed); a folder configured before keeps its choice.
  options=()
  [ -f build/CMakeCache.txt ] || options=(-DLAPVANE_BUILD_TESTS=OFF)
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" "$@" >/dev/null
  cmake --build build -j"$(nproc)" --target spinlap resource_pack
else
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLAPVANE_BUILD_TESTS=ON "$@" >/dev/null
  cmake --build build -j"$(nproc)"
fi
