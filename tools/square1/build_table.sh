#!/usr/bin/env bash
# Rebuilds src/puzzles/square1_table.cpp from generate_table.cpp. The output is
# deterministic: running it again without changing the generator changes
# nothing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++17 -O2 -Wall -Wextra -o "$work/generate_table" "$here/generate_table.cpp"
"$work/generate_table" > "$work/square1_table.cpp"
mv "$work/square1_table.cpp" "$root/src/puzzles/square1_table.cpp"
echo "wrote $root/src/puzzles/square1_table.cpp"
