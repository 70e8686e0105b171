#!/usr/bin/env bash
# Load on the local association service from a second process (wrk over loopback):
# requests per second and p99 latency for the apartment page and the permission snapshot, then how long a request
# waits while 64 idle and 64 half-sent connections are open (target: under 200 ms).
# Usage: bench/service/run.sh [BUILD_DIR]   (environment: DURATION=10s CONNECTIONS=8 THREADS=2)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build}
service="$build_dir/service/treplinor-service"
settings="$build_dir/service/demo-settings.json"
duration=${DURATION:-10s}
connections=${CONNECTIONS:-8}
threads=${THREADS:-2}

command -v wrk >/dev/null || { echo "wrk lipsește (make deps)"; exit 1; }
[ -x "$service" ] || { echo "Serviciul nu este construit: $service"; exit 1; }

work=$(mktemp -d)
service_pid=
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$service" --db "$work/bench.db" --port 0 --demo >"$work/out.log" 2>&1 &
service_pid=$!
for _ in $(seq 1 100); do
  grep -q 'http://127.0.0.1:' "$work/out.log" 2>/dev/null && break
  sleep 0.1
done
base=$(grep -o 'http://127.0.0.1:[0-9]*' "$work/out.log" | head -1)
[ -n "$base" ] || { cat "$work/out.log"; exit 1; }
api="$base/api/v1"

json_field() { sed -n "s/.*\"$1\": *\"\{0,1\}\([^\",}]*\).*/\1/p" | head -1; }
domain=${TREPLINOR_DEMO_DOMAIN:-$(json_field demo_domain <"$settings")}
password=${TREPLINOR_DEMO_PASSWORD:-$(json_field demo_password <"$settings")}

token=$(curl -sf -X POST "$api/auth/login" -H 'Content-Type: application/json' \
  -d "{\"email\":\"demo.admin@$domain\",\"password\":\"$password\",\"device_name\":\"bench\"}" | json_field token)
tenant=$(curl -sf "$api/tenants/mine" -H "Authorization: Bearer $token" \
  | grep -o '"id":[0-9]*,"name":"[^"]*M5' | grep -o '[0-9]*' | head -1)
[ -n "$token" ] && [ -n "$tenant" ] || { echo "Autentificarea demo a eșuat"; exit 1; }

run() {
  local label=$1 path=$2
  local report
  report=$(wrk -t"$threads" -c"$connections" -d"$duration" --latency \
    -H "Authorization: Bearer $token" -H "X-Tenant-ID: $tenant" -H "Accept: application/json" "$api$path")
  local rps p99 errors
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$report")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$report")
  errors=$(grep -E 'Non-2xx|Socket errors' <<<"$report" || true)
  printf '%-34s %10s req/s   p99 %8s   %s\n' "$label" "$rps" "$p99" "${errors:-}"
}

echo "Serviciul local: $threads fire wrk, $connections conexiuni, $duration fiecare"
run "GET /apartments?per_page=50" "/apartments?per_page=50"
run "GET /me/permissions" "/me/permissions"

# Clients that connect and stall must not make others wait: 64 kept silent, 64 stopped inside a request.
held=()
for i in $(seq 1 128); do
  exec {fd}<>"/dev/tcp/127.0.0.1/${base##*:}"
  held+=("$fd")
  if ((i > 64)); then
    printf 'GET /api/v1/me/permissions HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Ten' >&"$fd"
  fi
done
sleep 0.2
waited=$(curl -s -o /dev/null -w '%{time_total}' --max-time 30 "$api/me/permissions" \
  -H "Authorization: Bearer $token" -H "X-Tenant-ID: $tenant")
printf '%-34s %10s s\n' "GET /me/permissions, 128 stalled" "$waited"
for fd in "${held[@]}"; do exec {fd}>&-; done
