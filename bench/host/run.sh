#!/usr/bin/env bash
# Start-up time and memory of the desktop host (targets: 500 ms, 200 MB; and
# against a bare WebKitGTK window: 1.2× the start, 1.1× the memory), and
# the bridge's round trips (targets: small command 1 ms, 20 MB 300 ms).
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build}
node bench/host/measure-startup.mjs "$build_dir/src/treplinor-desktop" 5
node bench/host/measure-versus-bare.mjs "$build_dir/src/treplinor-desktop" "$build_dir/bench/host/bench-host-bare-window" 5
node bench/host/measure-bridge.mjs "$build_dir/src/treplinor-desktop" 15
