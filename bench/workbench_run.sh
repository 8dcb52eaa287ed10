#!/usr/bin/env bash
# Builds and runs bench/workbench_run_bench.cc: a Release build with the Qt
# programs in build/bench-gui, then the benchmark on a private session bus
# that starts that build's vellsrv by its name.
#
#   bench/workbench_run.sh [benchmark arguments]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/bench-gui"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELL_BENCH=ON \
  -DVELL_TESTS=OFF -DVELL_GUI=ON >/dev/null
cmake --build "$build" -j "${JOBS:-3}" --target workbench_run_bench vellsrv
work=$(mktemp -d /tmp/workbench-run.XXXXXX)
trap 'rm -rf "$work"' EXIT
source "$top/server/integration/private_bus.sh"
write_private_bus "$work" "$build/server/app/vellsrv" "$build/data/dict"
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
timeout -k 5 1200 dbus-run-session --config-file="$work/bus.conf" -- \
  "$build/bench/workbench_run_bench" "$@"
