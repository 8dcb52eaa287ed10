#!/usr/bin/env bash
# Runs bench/bus_bench.cc on a private session bus that starts the built
# vellsrv by its name (the bus tests' own set-up), and prints its figures.
#
#   bench/bus_bench.sh [BUILD_DIR] [BENCHMARK ARGUMENTS...]   (default: build/bench-bus)
#
# The build directory is a bench build with the server:
#   cmake --preset bench -B build/bench-bus -DVELL_GUI=ON
#   cmake --build build/bench-bus -j 3 --target bus_bench vellsrv
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench-bus}
shift || true
bench="$build/bench/bus_bench"
vellsrv="$build/server/app/vellsrv"
[ -x "$bench" ] && [ -x "$vellsrv" ] || {
  echo "no $bench or $vellsrv: see the head of $0" >&2
  exit 2
}
export QT_QPA_PLATFORM=offscreen
server/integration/run_bus_test.sh "$(realpath "$vellsrv")" "$(realpath "$bench")" \
  "$(realpath -m "$build/bench/bus-work")" "$(realpath "$build/data/dict")" "$@"
