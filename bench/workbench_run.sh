#!/usr/bin/env bash
# Builds and runs bench/workbench_run_bench.cc: a Release build with the Qt
# programs in build/bench-gui, then the benchmark on a private session bus
# that starts that build's vellsrv by its name.
#
#   bench/workbench_run.sh [benchmark arguments]
#
# SERVER_CPU, CLIENT_CPU and BUS_CPU, when set, pin the server, the benchmark
# and the bus daemon each to its own core (taskset), as bench/bus_bench.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/bench-gui"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELL_BENCH=ON \
  -DVELL_TESTS=OFF -DVELL_GUI=ON >/dev/null
cmake --build "$build" -j "${JOBS:-3}" --target workbench_run_bench vellsrv
work=$(mktemp -d /tmp/workbench-run.XXXXXX)
trap 'rm -rf "$work"' EXIT
source "$top/server/integration/private_bus.sh"
server=("$build/server/app/vellsrv")
client=("$build/bench/workbench_run_bench")
bus=(dbus-run-session)
[ -n "${SERVER_CPU:-}" ] && server=("$(command -v taskset)" -c "$SERVER_CPU" "${server[@]}")
[ -n "${CLIENT_CPU:-}" ] && client=(taskset -c "$CLIENT_CPU" "${client[@]}")
[ -n "${BUS_CPU:-}" ] && bus=(taskset -c "$BUS_CPU" "${bus[@]}")
write_private_bus "$work" "${server[*]}" "$build/data/dict"
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
timeout -k 5 1200 "${bus[@]}" --config-file="$work/bus.conf" -- "${client[@]}" "$@"
