#!/usr/bin/env bash
# Builds and runs bench/view_run_bench.cc: a Release build with the Qt
# programs in build/bench-gui, then the benchmark on a private session bus
# that starts that build's vellsrv by its name (ViewRun/Bus; ViewRun/Fake
# needs no server).
#
#   bench/view_run.sh [benchmark arguments]
#
# BUILD names another build folder (a build of another checkout, to compare).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD:-$top/build/bench-gui}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELL_BENCH=ON \
  -DVELL_TESTS=OFF -DVELL_GUI=ON >/dev/null
cmake --build "$build" -j "${JOBS:-3}" --target view_run_bench vellsrv
work=$(mktemp -d /tmp/view-run.XXXXXX)
trap 'rm -rf "$work"' EXIT
source "$top/server/integration/private_bus.sh"
write_private_bus "$work" "$build/server/app/vellsrv" "$build/data/dict"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
timeout -k 5 1800 dbus-run-session --config-file="$work/bus.conf" -- \
  "$build/bench/view_run_bench" "$@"
