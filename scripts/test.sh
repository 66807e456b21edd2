#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: unit tests, engine tests
# and end-to-end tests (these start their own X servers, so no display is
# needed), then builds the Debian package and checks it (installs, starts and
# removes it: root or sudo), then the sanitizer build and short fuzz runs when
# asked with --all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
scripts/build.sh
export SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure -j"$(nproc)"
scripts/package.sh --check
for extra in scripts/test-sanitizers.sh scripts/fuzz-smoke.sh; do
  if [ -x "$extra" ]; then "$extra"; fi
done
