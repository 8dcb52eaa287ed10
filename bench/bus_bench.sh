#!/usr/bin/env bash
# Runs bench/bus_bench.cc on a private session bus that starts the built
# vellsrv by its name (the bus tests' own set-up), and prints its figures.
#
#   bench/bus_bench.sh [BUILD_DIR] [BENCHMARK ARGUMENTS...]   (default: build/bench-bus)
#
# The build directory is a bench build with the server:
#   cmake --preset bench -B build/bench-bus -DVELL_GUI=ON
#   cmake --build build/bench-bus -j 3 --target bus_bench vellsrv
#
# SERVER_CPU, CLIENT_CPU and BUS_CPU, when set, pin the server, the benchmark
# and the bus daemon each to its own core (taskset), so that two builds can be
# compared in one run.  SERVER_WRAP, when set, is a command the server runs
# under (a profiler: SERVER_WRAP="valgrind --tool=callgrind ...").  BENCH names
# another benchmark of the build's bench/ folder (bus_bench_pairs).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench-bus}
shift || true
bench="$build/bench/${BENCH:-bus_bench}"
vellsrv="$build/server/app/vellsrv"
[ -x "$bench" ] && [ -x "$vellsrv" ] || {
  echo "no $bench or $vellsrv: see the head of $0" >&2
  exit 2
}
source server/integration/private_bus.sh
work=$(mktemp -d /tmp/bus-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
server=("$(realpath "$vellsrv")")
client=("$(realpath "$bench")")
# shellcheck disable=SC2206 # the wrapper's words are meant to split
if [ -n "${SERVER_WRAP:-}" ]; then
  wrap=($SERVER_WRAP)
  wrap[0]=$(command -v "${wrap[0]}")
  server=("${wrap[@]}" "${server[@]}")
fi
[ -n "${SERVER_CPU:-}" ] && server=("$(command -v taskset)" -c "$SERVER_CPU" "${server[@]}")
[ -n "${CLIENT_CPU:-}" ] && client=("$(command -v taskset)" -c "$CLIENT_CPU" "${client[@]}")
[ -n "${CLIENT_WRAP:-}" ] && client=("$CLIENT_WRAP" "${client[@]}")
write_private_bus "$work" "${server[*]}" "$(realpath "$build/data/dict")"
# The server's direct road is a socket in the runtime folder: this run's own.
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
bus=(dbus-run-session)
[ -n "${BUS_CPU:-}" ] && bus=(taskset -c "$BUS_CPU" "${bus[@]}")
timeout -k 5 600 "${bus[@]}" --config-file="$work/bus.conf" -- "${client[@]}" "$@"
