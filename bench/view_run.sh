#!/usr/bin/env bash
# Builds and runs bench/view_run_bench.cc: a Release build with the Qt
# programs in build/bench-gui, then the benchmark on a private session bus
# that starts that build's vellsrv by its name (ViewRun/Bus; ViewRun/Fake
# needs no server).
#
#   bench/view_run.sh [benchmark arguments]
#
# BUILD names another build folder (a build of another checkout, to compare).
# SERVER_CPU, CLIENT_CPU and BUS_CPU, when set, pin vellsrv, the benchmark
# (vorn's side) and the bus daemon to those cores.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD:-$top/build/bench-gui}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELL_BENCH=ON \
  -DVELL_TESTS=OFF -DVELL_GUI=ON >/dev/null
cmake --build "$build" -j "${JOBS:-3}" --target view_run_bench vellsrv
work=$(mktemp -d /tmp/view-run.XXXXXX)
trap 'rm -rf "$work"' EXIT
source "$top/server/integration/private_bus.sh"
server=("$build/server/app/vellsrv")
client=("$build/bench/view_run_bench")
[ -n "${SERVER_CPU:-}" ] && server=("$(command -v taskset)" -c "$SERVER_CPU" "${server[@]}")
[ -n "${CLIENT_CPU:-}" ] && client=("$(command -v taskset)" -c "$CLIENT_CPU" "${client[@]}")
write_private_bus "$work" "${server[*]}" "$build/data/dict"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
bus=(dbus-run-session)
[ -n "${BUS_CPU:-}" ] && bus=(taskset -c "$BUS_CPU" "${bus[@]}")
timeout -k 5 1800 "${bus[@]}" --config-file="$work/bus.conf" -- "${client[@]}" "$@"
