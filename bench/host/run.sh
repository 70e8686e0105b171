#!/usr/bin/env bash
# Start-up time and memory of the desktop host (targets: 500 ms, 200 MB).
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build}
node bench/host/measure-startup.mjs "$build_dir/src/treplinor-desktop" 5
