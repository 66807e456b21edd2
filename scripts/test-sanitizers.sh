#!/usr/bin/env bash
# Builds the program and its unit and engine tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs them. Any report fails
# the run: undefined behaviour aborts (-fno-sanitize-recover), leaks and
# memory errors end the test program with an error.
#   scripts/test-sanitizers.sh            build and run every unit and engine test
#   scripts/test-sanitizers.sh -R REGEX   only the ctest tests matching REGEX
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# -O1 with line tables only: reports keep file and line, and the build is
# lighter than with the default -O2 -g. GCC's undefined-behaviour checks leave
# out float-to-integer conversions that overflow; they are added here.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS="-O1 -g1 -fsanitize=float-cast-overflow" -DCMAKE_C_FLAGS="-O1 -g1 -fsanitize=float-cast-overflow" \
      -DLAPVANE_ENABLE_SANITIZERS=ON >/dev/null
cmake --build build-asan -j"$(nproc)"

export SDL_AUDIODRIVER=dummy
# Leaks are reported at each program's exit; the suppressions name third-party
# libraries only. A huge allocation that fails returns null as it would
# without the sanitizer, so the code's own handling of it is what is tested.
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:strict_string_checks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure -L 'unit|engine' -j"$(nproc)" "$@"
