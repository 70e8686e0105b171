#!/usr/bin/env bash
# Runs the tests: `all` (the default), or one kind: `cpp` (GoogleTest through CTest, with the real-window tests,
# which start Xvfb themselves), `ui` (Vitest) or `e2e` (Chromium against the local service).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
kind=${2:-all}

case "$kind" in all | cpp | ui | e2e) ;; *) echo "Tipul de teste necunoscut: $kind (cpp, ui, e2e sau all)" >&2; exit 2 ;; esac

if [[ $kind == all || $kind == cpp ]]; then
  ctest --test-dir "$build_dir" --output-on-failure
fi
if [[ $kind == all || $kind == ui ]]; then
  (cd ui && npm run --silent test)
fi
if [[ $kind == all || $kind == e2e ]]; then
  (cd ui && TREPLINOR_SERVICE_BIN="../$build_dir/service/treplinor-service" npm run --silent e2e)
fi
