#!/usr/bin/env bash
# `make run`: the local service with demo data, then the desktop window on it.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$1 port=$2 data_dir=$3

mkdir -p "$data_dir"
service_log="$data_dir/service.log"
"$build_dir/service/treplinor-service" --demo --port "$port" --db "$data_dir/demo.db" >"$service_log" 2>&1 &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null; wait "$service_pid" 2>/dev/null || true' EXIT

for _ in $(seq 1 100); do
  grep -q "http://127.0.0.1:$port" "$service_log" 2>/dev/null && break
  kill -0 "$service_pid" 2>/dev/null || { cat "$service_log"; echo "Serviciul local nu a pornit." >&2; exit 1; }
  sleep 0.1
done
echo "Serviciul local: http://127.0.0.1:$port (jurnal: $service_log)"

host=("$build_dir/src/treplinor-desktop")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Nu există un ecran; fereastra pornește sub Xvfb." >&2
  host=(xvfb-run -a "${host[@]}")
fi
"${host[@]}"
