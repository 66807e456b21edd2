#!/usr/bin/env bash
# CI's short fuzz run: every target for about 30 seconds, two at a time (see
# scripts/fuzz.sh). Fails when any target finds a crash, leak, timeout or
# undefined behaviour, or when an earlier finding replays as a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
exec scripts/fuzz.sh -t "${FUZZ_SECONDS:-30}" -j 2 "$@"
