#!/usr/bin/env bash
# Sets up what the program needs, builds only the program and its pack, and
# starts Lapvane. (scripts/test.sh sets up and builds the rest.)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh --program
exec build/spinlap "$@"
