#!/usr/bin/env bash
# CI's short fuzz run: every target for about 30 seconds, two at a time (see
# scripts/fuzz.sh). Fails when any target finds a crash, leak, timeout or
# undefined behaviour, or when an earlier finding replays as a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
# A fixed seed makes the short run repeat the same mutations every time, so
# CI's verdict does not depend on luck; the long runs (scripts/fuzz.sh) keep
# libFuzzer's random seed.
export FUZZ_SEED="${FUZZ_SEED:-1}"
exec scripts/fuzz.sh -t "${FUZZ_SECONDS:-30}" -j 2 "$@"
