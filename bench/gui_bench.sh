#!/usr/bin/env bash
# Builds one of the benchmarks through vorn's side (a Release build with the
# Qt programs in build/bench-gui) and runs it on a private session bus that
# starts that build's vellsrv by its name, with a runtime folder of its own
# for the server's direct road.
#
#   bench/gui_bench.sh TARGET TIME_LIMIT_S [benchmark arguments]
#
# BUILD names another build folder (a build of another checkout, to compare).
# SERVER_CPU, CLIENT_CPU and BUS_CPU, when set, pin vellsrv, the benchmark
# (vorn's side) and the bus daemon each to its own core (taskset).
# CLIENT_WRAP, when set, is a command the benchmark runs under (a profiler);
# SERVER_WRAP, when set, a command vellsrv runs under (as for bus_bench.sh:
# SERVER_WRAP="perf stat -o /tmp/server.txt --").
set -euo pipefail
target=$1
limit=$2
shift 2
top=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD:-$top/build/bench-gui}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELL_BENCH=ON \
  -DVELL_TESTS=OFF -DVELL_GUI=ON >/dev/null
cmake --build "$build" -j "${JOBS:-3}" --target "$target" vellsrv
work=$(mktemp -d "/tmp/$target.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$top/server/integration/private_bus.sh"
server=("$build/server/app/vellsrv")
# shellcheck disable=SC2206 # the wrapper's words are meant to split
if [ -n "${SERVER_WRAP:-}" ]; then
  wrap=($SERVER_WRAP)
  wrap[0]=$(command -v "${wrap[0]}")
  server=("${wrap[@]}" "${server[@]}")
fi
client=("$build/bench/$target")
bus=(dbus-run-session)
[ -n "${SERVER_CPU:-}" ] && server=("$(command -v taskset)" -c "$SERVER_CPU" "${server[@]}")
[ -n "${CLIENT_CPU:-}" ] && client=(taskset -c "$CLIENT_CPU" "${client[@]}")
[ -n "${CLIENT_WRAP:-}" ] && client=("$CLIENT_WRAP" "${client[@]}")
[ -n "${BUS_CPU:-}" ] && bus=(taskset -c "$BUS_CPU" "${bus[@]}")
write_private_bus "$work" "${server[*]}" "$build/data/dict"
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
timeout -k 5 "$limit" "${bus[@]}" --config-file="$work/bus.conf" -- "${client[@]}" "$@"
