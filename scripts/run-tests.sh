#!/usr/bin/env bash
# Runs every test: C++ (with the real-window tests, which start Xvfb themselves), UI logic, end-to-end.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

ctest --test-dir "$build_dir" --output-on-failure
(cd ui && npm run --silent test)
if (cd ui && npm run | grep -q '^  e2e$'); then
  (cd ui && TREPLINOR_SERVICE_BIN="../$build_dir/service/treplinor-service" npm run --silent e2e)
fi
