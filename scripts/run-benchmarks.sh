#!/usr/bin/env bash
# Prints the figures of every benchmark; none of them is a test.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

for exe in "$build_dir"/bench/*/bench-*; do
  [ -x "$exe" ] && "$exe"
done
for script in bench/*/run.sh; do
  [ -x "$script" ] && "$script" "$build_dir"
done
